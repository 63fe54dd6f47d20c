#pragma once

#include "platform/runtime/Math.h"
#include "platform/scene3d/Renderer3D.h"

namespace engine {

// A UI tree drawn in the 3D scene instead of over the screen: the images below this object
// (placed by their RectTransforms in a rectangle of `Size()` canvas units centred on the object)
// become triangles in the object's x-y plane, `UnitsPerWorldUnit()` canvas units to one world
// unit, each drawn a hair in front of the one before it so that later ones lie on top. So in a
// viewer the gaze ring and word picture stand in front of both eyes, and a gaze ray (with a
// collider on the object) reaches the buttons. Texts are not drawn here.
//
//   auto& canvas = head.CreateChild("Hud").AddComponent<engine::WorldCanvas>();
//   canvas.SetSize({ 400, 300 }, 400);          // 400 x 300 units, one world unit wide
//   canvas.GetObject().SetLocalPosition({ 0, 0, 1.5f });
class WorldCanvas : public Renderer3D
{
public:
    Vector2 Size() const { return m_size; }
    float UnitsPerWorldUnit() const { return m_unitsPerWorldUnit; }
    void SetSize(Vector2 size, float unitsPerWorldUnit)
    {
        m_size = size;
        m_unitsPerWorldUnit = unitsPerWorldUnit > 0 ? unitsPerWorldUnit : 1;
    }
    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

    // World units between successive graphics, towards the viewer (the canvas's -z).
    static constexpr float kLayerStep = 0.0005f;

private:
    Vector2 m_size { 100, 100 };
    float m_unitsPerWorldUnit { 100 };
};

} // namespace engine
