/*
 * Builds a box as one mesh of world-space triangles, with the shading baked into the vertex
 * colours. Each of the six faces adds two triangles, 36 vertices in all.
 */
#include "platform/scene3d/BoxRenderer.h"

#include "platform/runtime/Object.h"

#include <algorithm>

namespace engine {

void BoxRenderer::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    const Object& object = GetObject();
    // Each face: its normal and two axes spanning it, ordered so the corners run
    // counter-clockwise seen from outside.
    struct Face
    {
        Vector3 normal;
        Vector3 u;
        Vector3 v;
    };
    static constexpr Face kFaces[] = {
        { { 0, 0, -1 }, { -1, 0, 0 }, { 0, 1, 0 } }, { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },
        { { -1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } },  { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
        { { 0, 1, 0 }, { 0, 0, -1 }, { -1, 0, 0 } }, { { 0, -1, 0 }, { 0, 0, -1 }, { 1, 0, 0 } },
    };
    const Vector3 light = Vector3 { 0.3f, 0.8f, -0.5f }.Normalized();
    Quaternion rotation = object.WorldRotation();
    WorldMesh mesh;
    mesh.cullBackFaces = true;
    Vector3 half = m_size * 0.5f;
    for (const Face& face : kFaces)
    {
        // The light is fixed in world space, so shading changes as the box turns: a face turned
        // away keeps 0.55 of its colour, one facing the light gets 1.0.
        float lit = 0.55f + 0.45f * std::max(0.0f, Vector3::Dot(rotation * face.normal, light));
        Color color { m_color.r * lit, m_color.g * lit, m_color.b * lit, m_color.a };
        auto corner = [&](float su, float sv) {
            // Normal plus or minus both axes is a corner of a cube from -1 to 1, which half the
            // size then scales. For size (2, 4, 6), the +z face at su 1, sv -1 gives (1, -1, 1),
            // scaled to (1, -2, 3).
            Vector3 local = m_center + Vector3::Scale(face.normal + face.u * su + face.v * sv, half);
            return WorldVertex { object.TransformPoint(local), {}, color };
        };
        WorldVertex a = corner(-1, -1);
        WorldVertex b = corner(1, -1);
        WorldVertex c = corner(1, 1);
        WorldVertex d = corner(-1, 1);
        mesh.vertices.insert(mesh.vertices.end(), { a, b, c, a, c, d });
    }
    meshes.push_back(std::move(mesh));
}

} // namespace engine
