#pragma once

#include "platform/scene3d/Renderer3D.h"

#include <string>

namespace engine {

// A ring that fills round from the top, clockwise, over `fillSeconds` each time the trigger of
// the animator on its object fires (a quiz's "GazeAt"), and stays full. Hiding the object empties
// it. Drawn in the object's x-y plane: a faint track and the filled arc over it.
//
//   auto& ring = place.AddComponent<engine::ProgressIndicator>();
//   auto& animator = place.AddComponent<engine::Animator>();
//   animator.SetTrigger("GazeAt");            // the ring fills from empty
class ProgressIndicator : public Renderer3D
{
public:
    static constexpr const char* kDefaultTrigger = "GazeAt";

    // 0..1.
    float Fill() const { return m_fill; }
    bool IsFilling() const { return m_filling; }
    const std::string& Trigger() const { return m_trigger; }
    void SetTrigger(std::string name) { m_trigger = std::move(name); }
    float FillSeconds() const { return m_fillSeconds; }
    void SetFillSeconds(float seconds) { m_fillSeconds = seconds; }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // Outer radius and the band's width, in local units.
    void SetRadius(float radius, float thickness)
    {
        m_radius = radius;
        m_thickness = thickness;
    }

    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::string m_trigger { kDefaultTrigger };
    float m_fillSeconds { 1 };
    float m_fill { 0 };
    bool m_filling { false };
    Color m_color { 0.2f, 0.85f, 0.35f, 1 };
    float m_radius { 0.06f };
    float m_thickness { 0.015f };
};

} // namespace engine
