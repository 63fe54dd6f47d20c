#pragma once

#include "platform/media/Sprite.h"
#include "platform/scene3d/Renderer3D.h"

namespace engine {

// A flat rectangle in the object's x-y plane, centred on it, `size` in local units, showing a
// sprite (or plain colour) tinted by the colour, from both sides. Split into a grid of cells so
// that affine texture mapping bends little up close.
class QuadRenderer : public Renderer3D
{
public:
    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size) { m_size = size; }
    // Cells along each side, at least 1.
    void SetSubdivisions(int cells) { m_cells = cells < 1 ? 1 : cells; }

    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

protected:
    // Appends a rectangle of `size` centred on the object, its texture mirrored as asked.
    void AppendRect(std::vector<WorldMesh>& meshes, Vector2 size, bool flipX, bool flipY) const;

private:
    Sprite m_sprite;
    Color m_color { Color::White() };
    Vector2 m_size { 1, 1 };
    int m_cells { 2 };
};

} // namespace engine
