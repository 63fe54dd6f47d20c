/*
 * Sums one update's turn from keys, mouse drag and gyroscope, then adds it to the shared head pose
 * in a single Set, so that the pitch limit applies to the sum and the revision grows by at most
 * one.
 */
#include "platform/xr/HeadPoseInput.h"

#include "platform/runtime/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/xr/HeadPose.h"

namespace engine {

namespace {

float Axis(const Input& input, Key negative, Key positive)
{
    return (input.GetKey(positive) ? 1.0f : 0.0f) - (input.GetKey(negative) ? 1.0f : 0.0f);
}

} // namespace

void HeadPoseInput::Update()
{
    const Input& input = GetRuntime().GetInput();
    float seconds = GetRuntime().GetTime().UnscaledDeltaTime();
    float yaw = 0;
    float pitch = 0;
    if (useKeys)
    {
        yaw += Axis(input, Key::Left, Key::Right) * kKeyDegreesPerSecond * seconds;
        pitch += Axis(input, Key::Down, Key::Up) * kKeyDegreesPerSecond * seconds;
    }
    if (useMouse && input.GetMouseButton())
    {
        Vector2 at = input.MousePosition();
        // The first update of a press only records the position, so that the view does not jump;
        // later ones turn by the difference, 50 pixels to the right giving 10 degrees of yaw.
        if (m_dragFrom)
        {
            // Screen y grows upwards, as pitch does.
            yaw += (at.x - m_dragFrom->x) * kDragDegreesPerPixel;
            pitch += (at.y - m_dragFrom->y) * kDragDegreesPerPixel;
        }
        m_dragFrom = at;
    }
    else
    {
        m_dragFrom.reset();
    }
    if (useGyroscope && input.HasGyroscope())
    {
        Vector3 rate = input.GyroscopeDegreesPerSecond();
        yaw += rate.y * seconds;
        pitch += rate.x * seconds;
    }
    // Without a turn the revision stays as it is.
    if (yaw != 0 || pitch != 0)
    {
        HeadPose& pose = HeadPose::Of(GetRuntime());
        pose.Set(pose.YawDegrees() + yaw, pose.PitchDegrees() + pitch);
    }
}

} // namespace engine
