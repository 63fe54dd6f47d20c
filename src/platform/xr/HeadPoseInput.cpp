/*
 * Sums the turns that keys, drag, gamepad and gyroscope ask for in one frame and adds them to the
 * runtime's head pose. Each source can be switched off by its flag and adds to the same yaw and
 * pitch, in degrees, so several can act at once. Only the drag keeps state between frames, in
 * m_dragFrom.
 */
#include "platform/xr/HeadPoseInput.h"

#include "platform/runtime/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/xr/HeadPose.h"

#include <algorithm>

namespace engine {

namespace {

// How far one arrow key turns the head this frame: the tap's step when it goes down, then the
// steady rate for the part of this frame past the tap's time.
float KeyTurn(const Input& input, Key key, float seconds)
{
    if (input.GetKeyDown(key))
    {
        return HeadPoseInput::kKeyTapDegrees;
    }
    if (!input.GetKey(key))
    {
        return 0;
    }
    // Clamped to the frame, so that the frame in which the hold begins counts only in part: held
    // 0.31 s with a 0.02 s frame leaves 0.01 s, a turn of 0.9 degrees.
    float pastTap = input.KeyHeldSeconds(key) - HeadPoseInput::kKeyTapSeconds;
    return std::clamp(pastTap, 0.0f, seconds) * HeadPoseInput::kKeyDegreesPerSecond;
}

float KeyAxis(const Input& input, Key negative, Key positive, float seconds)
{
    return KeyTurn(input, positive, seconds) - KeyTurn(input, negative, seconds);
}

} // namespace

void HeadPoseInput::Update()
{
    Runtime& runtime = GetRuntime();
    const Input& input = runtime.GetInput();
    float seconds = runtime.GetTime().UnscaledDeltaTime();
    float yaw = 0;
    float pitch = 0;
    if (useKeys)
    {
        yaw += KeyAxis(input, Key::Left, Key::Right, seconds);
        pitch += KeyAxis(input, Key::Down, Key::Up, seconds);
    }
    if (useMouse && input.GetMouseButton())
    {
        Vector2 at = input.MousePosition();
        // The first frame of a press only records the position; without an earlier one the view
        // would jump to wherever the press landed.
        if (m_dragFrom)
        {
            const Screen& screen = runtime.GetScreen();
            float width = static_cast<float>(std::max(1, screen.Width()));
            // At least 1, so that a screen of no size cannot divide by zero. A drag of 80 across a
            // width of 800 turns 18 degrees.
            float height = static_cast<float>(std::max(1, screen.Height()));
            // Screen y grows upwards, as pitch does.
            yaw += (at.x - m_dragFrom->x) * kDragYawPerWidth / width;
            pitch += (at.y - m_dragFrom->y) * kDragPitchPerHeight / height;
        }
        m_dragFrom = at;
    }
    else
    {
        m_dragFrom.reset();
    }
    if (useGamepad)
    {
        Vector2 stick = input.RightStick();
        yaw += stick.x * kStickDegreesPerSecond * seconds;
        pitch += stick.y * kStickDegreesPerSecond * seconds;
    }
    if (useGyroscope && input.HasGyroscope())
    {
        Vector3 rate = input.GyroscopeDegreesPerSecond();
        yaw += rate.y * seconds;
        pitch += rate.x * seconds;
    }
    if (yaw != 0 || pitch != 0)
    {
        HeadPose& pose = HeadPose::Of(runtime);
        pose.Set(pose.YawDegrees() + yaw, pose.PitchDegrees() + pitch);
    }
}

} // namespace engine
