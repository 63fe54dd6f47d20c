/*
 * Builds a flat rectangle centred on the object in its local x-y plane, split into a grid of cells
 * with two triangles each. AppendRect takes the size and flips as arguments, so one routine serves
 * differently sized or mirrored rectangles, while the sprite, colour and cell count come from the
 * members.
 */
#include "platform/scene3d/QuadRenderer.h"

#include "platform/runtime/Object.h"

namespace engine {

void QuadRenderer::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    AppendRect(meshes, m_size, false, false);
}

void QuadRenderer::AppendRect(std::vector<WorldMesh>& meshes, Vector2 size, bool flipX, bool flipY) const
{
    const Object& object = GetObject();
    WorldMesh mesh;
    mesh.texture = m_sprite.HasTexture() ? m_sprite.texture : nullptr;
    float u0 = 0;
    float v0 = 0;
    float uw = 1;
    float vh = 1;
    if (mesh.texture)
    {
        // Turns the sprite's pixel region into texture fractions: x 64 and width 32 in a texture
        // 256 wide cover u from 0.25 to 0.375.
        u0 = static_cast<float>(m_sprite.x) / static_cast<float>(mesh.texture->width);
        v0 = static_cast<float>(m_sprite.y) / static_cast<float>(mesh.texture->height);
        uw = static_cast<float>(m_sprite.RegionWidth()) / static_cast<float>(mesh.texture->width);
        vh = static_cast<float>(m_sprite.RegionHeight()) / static_cast<float>(mesh.texture->height);
    }
    auto point = [&](int i, int j) {
        float s = static_cast<float>(i) / static_cast<float>(m_cells);
        float t = static_cast<float>(j) / static_cast<float>(m_cells);
        Vector3 local { (s - 0.5f) * size.x, (t - 0.5f) * size.y, 0 };
        float u = flipX ? 1 - s : s;
        // The rectangle's y runs upwards while v runs downwards, so the unflipped case is the one
        // that inverts t. Flipping happens before the region is applied, so it mirrors within the
        // sprite.
        float v = flipY ? t : 1 - t;
        return WorldVertex { object.TransformPoint(local), { u0 + u * uw, v0 + v * vh }, m_color };
    };
    mesh.vertices.reserve(static_cast<size_t>(m_cells * m_cells * 6));
    for (int j = 0; j < m_cells; ++j)
    {
        for (int i = 0; i < m_cells; ++i)
        {
            WorldVertex a = point(i, j);
            WorldVertex b = point(i + 1, j);
            WorldVertex c = point(i + 1, j + 1);
            WorldVertex d = point(i, j + 1);
            mesh.vertices.insert(mesh.vertices.end(), { a, b, c, a, c, d });
        }
    }
    meshes.push_back(std::move(mesh));
}

} // namespace engine
