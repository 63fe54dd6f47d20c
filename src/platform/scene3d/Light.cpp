#include "platform/scene3d/Light.h"

#include "platform/runtime/Object.h"
#include "platform/scene3d/Billboard.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A disc as a fan of triangles, `inner` colour at the centre fading to `outer` at the rim.
void AppendDisc(WorldMesh& mesh, Vector3 center, const BillboardAxes& axes, float radius, Color inner,
                Color outer)
{
    constexpr int kSegments = 24;
    constexpr float kTurn = 6.28318530718f;
    for (int i = 0; i < kSegments; ++i)
    {
        float a0 = kTurn * static_cast<float>(i) / kSegments;
        float a1 = kTurn * static_cast<float>(i + 1) / kSegments;
        Vector3 p0 = center + (axes.right * std::cos(a0) + axes.up * std::sin(a0)) * radius;
        Vector3 p1 = center + (axes.right * std::cos(a1) + axes.up * std::sin(a1)) * radius;
        mesh.vertices.push_back({ center, {}, inner });
        mesh.vertices.push_back({ p0, {}, outer });
        mesh.vertices.push_back({ p1, {}, outer });
    }
}

} // namespace

void Light::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    BillboardAxes axes = BillboardAxes::Facing(GetRuntime());
    Vector3 center = GetObject().WorldPosition();
    float intensity = std::clamp(m_intensity, 0.0f, 1.0f);
    WorldMesh mesh;
    // The halo, then a bright core a little nearer the camera so that it draws over the halo.
    AppendDisc(mesh, center, axes, m_range, m_color.WithAlpha(intensity * 0.75f), m_color.WithAlpha(0));
    Color core { std::min(1.0f, m_color.r * 0.4f + 0.6f), std::min(1.0f, m_color.g * 0.4f + 0.6f),
                 std::min(1.0f, m_color.b * 0.4f + 0.6f), intensity };
    AppendDisc(mesh, center - axes.forward * (m_range * 0.05f), axes, m_range * 0.35f, core,
               m_color.WithAlpha(intensity * 0.6f));
    meshes.push_back(std::move(mesh));
}

} // namespace engine
