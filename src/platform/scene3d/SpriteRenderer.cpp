/*
 * Sizes the base class's quad from the sprite's pixel region; without a usable size no triangles
 * are appended.
 */
#include "platform/scene3d/SpriteRenderer.h"

namespace engine {

Vector2 SpriteRenderer::NaturalSize() const
{
    const Sprite& sprite = GetSprite();
    // Also keeps the divisions below from dividing by zero.
    if (!sprite.HasTexture() || sprite.pixelsPerUnit <= 0)
    {
        return {};
    }
    return { sprite.RegionWidth() / sprite.pixelsPerUnit, sprite.RegionHeight() / sprite.pixelsPerUnit };
}

void SpriteRenderer::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    Vector2 size = NaturalSize();
    if (size.x > 0 && size.y > 0)
    {
        AppendRect(meshes, size, m_flipX, m_flipY);
    }
}

} // namespace engine
