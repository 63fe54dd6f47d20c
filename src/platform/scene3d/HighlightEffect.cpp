/*
 * Gathers the world-space triangles of the active renderers at and below the object, measures
 * their common bounds, then appends a copy of each shape, scaled up about the middle and moved
 * away from the camera. Textured shapes go through a cached white silhouette, so the picture's own
 * colours never reach the rim.
 */
#include "platform/scene3d/HighlightEffect.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Billboard.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

void HighlightEffect::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    if (!m_highlighted)
    {
        return;
    }
    std::vector<WorldMesh> shapes;
    for (const Renderer3D* renderer : GetObject().GetComponentsInChildren<Renderer3D>())
    {
        // This effect must skip itself, or it would call its own AppendMeshes without end. Other
        // highlight effects are skipped too, so that no rim gets a rim of its own.
        if (renderer != this && renderer->IsActiveAndEnabled() &&
            dynamic_cast<const HighlightEffect*>(renderer) == nullptr)
        {
            renderer->AppendMeshes(shapes);
        }
    }
    Vector3 low { std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::max() };
    // The bounds start inverted, so the first vertex sets both corners.
    Vector3 high = -low;
    size_t vertexCount = 0;
    for (const WorldMesh& shape : shapes)
    {
        for (const WorldVertex& vertex : shape.vertices)
        {
            low = { std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
                    std::min(low.z, vertex.position.z) };
            high = { std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                     std::max(high.z, vertex.position.z) };
        }
        vertexCount += shape.vertices.size();
    }
    if (vertexCount == 0)
    {
        return;
    }
    Vector3 center = (low + high) * 0.5f;
    // Half the box's diagonal is the furthest a vertex can lie from the centre, which limits how
    // far growth moves it. For a unit cube at width 0.08 that is 0.866 * 0.08 = 0.069, against a
    // push back of about 0.140.
    float extent = (high - low).Length() * 0.5f;
    // Behind by more than the growth brings the rim forward, so that the painter's order by
    // depth always draws it first.
    Vector3 back = BillboardAxes::Facing(GetRuntime()).forward * (extent * m_width * 2 + 1e-3f);
    // All shapes grow about one shared centre, so the parts of a model stay aligned with each
    // other.
    float grow = 1 + m_width;
    for (const WorldMesh& shape : shapes)
    {
        WorldMesh rim;
        rim.cullBackFaces = shape.cullBackFaces;
        rim.texture = shape.texture != nullptr ? SilhouetteOf(shape.texture) : nullptr;
        rim.vertices.reserve(shape.vertices.size());
        for (size_t v = 0; v + 2 < shape.vertices.size(); v += 3)
        {
            const WorldVertex* corners[3] = { &shape.vertices[v], &shape.vertices[v + 1],
                                              &shape.vertices[v + 2] };
            if (shape.cullBackFaces)
            {
                // Inside out: the faces turned away from the camera make the rim.
                std::swap(corners[1], corners[2]);
            }
            for (const WorldVertex* corner : corners)
            {
                rim.vertices.push_back({ center + (corner->position - center) * grow + back,
                                         rim.texture != nullptr ? corner->uv : Vector2 {}, m_color });
            }
        }
        meshes.push_back(std::move(rim));
    }
}

std::shared_ptr<const Texture>
HighlightEffect::SilhouetteOf(const std::shared_ptr<const Texture>& picture) const
{
    // The keys are weak so that the cache keeps no picture alive; entries whose picture is gone
    // are dropped here along with their hold on the silhouette.
    std::erase_if(m_silhouettes, [](const auto& entry) { return entry.first.expired(); });
    for (const auto& [source, silhouette] : m_silhouettes)
    {
        if (source.lock() == picture)
        {
            return silhouette;
        }
    }
    auto silhouette = std::make_shared<Texture>();
    silhouette->name = picture->name + " outline";
    silhouette->width = picture->width;
    silhouette->height = picture->height;
    silhouette->pixels.assign(picture->pixels.size(), 255);
    // Alpha is the last of each pixel's four bytes; the colour bytes stay at 255.
    for (size_t alpha = 3; alpha < picture->pixels.size(); alpha += 4)
    {
        silhouette->pixels[alpha] = picture->pixels[alpha];
    }
    m_silhouettes.emplace_back(picture, silhouette);
    return silhouette;
}

} // namespace engine
