#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <optional>

namespace engine {

// Steers the runtime's head pose where no viewer tracks the head: the arrow keys held turn it at
// a steady rate, the mouse dragged with its button held looks the way it moves, and a gyroscope's
// rates turn it as the device turns. One per VR scene; the camera follows through a
// HeadPoseFollower.
//
//   rig.AddComponent<engine::HeadPoseInput>();
//   head.AddComponent<engine::HeadPoseFollower>();
class HeadPoseInput : public Component
{
public:
    static constexpr float kKeyDegreesPerSecond = 90;
    static constexpr float kDragDegreesPerPixel = 0.2f;

    bool useKeys { true };
    bool useMouse { true };
    bool useGyroscope { true };

protected:
    // Unscaled time: a paused lesson still lets the child look around.
    void Update() override;
    void OnDisable() override { m_dragFrom.reset(); }

private:
    std::optional<Vector2> m_dragFrom;
};

} // namespace engine
