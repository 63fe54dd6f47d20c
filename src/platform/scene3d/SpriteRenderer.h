#pragma once

#include "platform/scene3d/QuadRenderer.h"

namespace engine {

// A sprite standing in the world at its natural size: its pixels divided by its pixels per
// unit, centred on the object, in the object's x-y plane.
class SpriteRenderer : public QuadRenderer
{
public:
    bool FlipX() const { return m_flipX; }
    bool FlipY() const { return m_flipY; }
    void SetFlip(bool flipX, bool flipY)
    {
        m_flipX = flipX;
        m_flipY = flipY;
    }
    // Local size from the sprite; zero without one.
    Vector2 NaturalSize() const;

    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

private:
    bool m_flipX { false };
    bool m_flipY { false };
};

} // namespace engine
