/*
 * Keeps one head pose per runtime, created on first request; both ways of turning it end in Set,
 * which limits pitch and counts the call.
 */
#include "platform/xr/HeadPose.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

HeadPose& HeadPose::Of(Runtime& runtime)
{
    if (HeadPose* pose = runtime.GetFacility<HeadPose>())
    {
        return *pose;
    }
    runtime.SetFacility(std::make_shared<HeadPose>());
    return *runtime.GetFacility<HeadPose>();
}

void HeadPose::Set(float yawDegrees, float pitchDegrees)
{
    m_yaw = yawDegrees;
    m_pitch = std::clamp(pitchDegrees, -kMaxPitchDegrees, kMaxPitchDegrees);
    ++m_revision;
}

void HeadPose::LookAlong(Vector3 direction)
{
    if (direction.Length() == 0)
    {
        return;
    }
    float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Straight up, (0, 1, 0), gives yaw 0 and pitch 90, which Set holds at 89.
    Set(std::atan2(direction.x, direction.z) * kRadToDeg, std::atan2(direction.y, flat) * kRadToDeg);
}

} // namespace engine
