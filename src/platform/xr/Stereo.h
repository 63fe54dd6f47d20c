#pragma once

namespace engine {

// Side-by-side stereo for a phone viewer, as a runtime facility: while enabled (or while the XR
// subsystems run, see XRManagement.h), every camera that targets both eyes draws twice, from
// positions half the eye separation to its left and right along its own right axis, into the
// left and right halves of its viewport. Screen-space
// canvases are still drawn once over the whole screen (the viewer's own buttons live there).
//
//   runtime.SetFacility(std::make_shared<engine::Stereo>());
//   runtime.GetFacility<engine::Stereo>()->SetEnabled(true);
class Stereo
{
public:
    static constexpr float kDefaultEyeSeparation = 0.064f;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // World units between the two eyes.
    float EyeSeparation() const { return m_eyeSeparation; }
    void SetEyeSeparation(float separation) { m_eyeSeparation = separation; }

private:
    bool m_enabled { false };
    float m_eyeSeparation { kDefaultEyeSeparation };
};

} // namespace engine
