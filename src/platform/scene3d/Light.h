#pragma once

#include "platform/scene3d/Renderer3D.h"

namespace engine {

// A small light, seen as a soft glow of its colour around its object, facing the main camera.
// It shines while the component is enabled: a quiz button's light is turned on by enabling it.
//
//   auto& light = button.Parent()->CreateChild("Light").AddComponent<engine::Light>();
//   light.SetColor({ 1, 0.9f, 0.3f, 1 });
//   light.SetEnabled(false);        // off until the button is chosen
class Light : public Renderer3D
{
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // 0..1: how opaque the centre of the glow is.
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    // World units from the centre to the edge of the glow.
    float Range() const { return m_range; }
    void SetRange(float range) { m_range = range; }
    bool IsOn() const { return IsActiveAndEnabled(); }

    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

private:
    Color m_color { 1, 0.92f, 0.45f, 1 };
    float m_intensity { 0.9f };
    float m_range { 0.12f };
};

} // namespace engine
