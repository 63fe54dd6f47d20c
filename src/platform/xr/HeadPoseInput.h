#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <optional>

namespace engine {

// Steers the runtime's head pose where no viewer tracks the head, so that a person at a window
// looks around as with a viewer on the head:
// - the left mouse button (or a finger) dragged looks the way it moves: a drag across the whole
//   width of the window turns the head 180 degrees, one over its height 90 degrees;
// - an arrow key tapped turns it 5 degrees; held, it goes on at 90 degrees a second once the key
//   has been down longer than a tap;
// - a gamepad's right stick turns it at up to 90 degrees a second;
// - a gyroscope's rates turn it as the device turns.
// One per VR scene; the camera follows through a HeadPoseFollower.
//
//   rig.AddComponent<engine::HeadPoseInput>();
//   head.AddComponent<engine::HeadPoseFollower>();
class HeadPoseInput : public Component
{
public:
    static constexpr float kDragYawPerWidth = 180;
    static constexpr float kDragPitchPerHeight = 90;
    static constexpr float kKeyTapDegrees = 5;
    static constexpr float kKeyDegreesPerSecond = 90;
    // A key held longer than this is a hold, not a tap.
    static constexpr float kKeyTapSeconds = 0.3f;
    static constexpr float kStickDegreesPerSecond = 90;

    bool useKeys { true };
    bool useMouse { true };
    bool useGamepad { true };
    bool useGyroscope { true };

protected:
    // Unscaled time: a paused lesson still lets the child look around.
    void Update() override;
    void OnDisable() override { m_dragFrom.reset(); }

private:
    std::optional<Vector2> m_dragFrom;
};

} // namespace engine
