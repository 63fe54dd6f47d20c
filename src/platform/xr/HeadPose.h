#pragma once

#include "platform/runtime/Math.h"

#include <cstdint>

namespace engine {

class Runtime;

// Where the head looks in a VR lesson, as a runtime facility: whatever reads the head (mouse,
// arrow keys, a gyroscope, a script's gaze steps) sets it, and the view follows it through a
// HeadPoseFollower on the camera. Yaw turns right about the world's up, pitch looks up; both in
// degrees, 0 and 0 looking along +z.
//
//   engine::HeadPose::Of(runtime).Set(10, -5);       // a little right, a little down
//   cameraObject.AddComponent<engine::HeadPoseFollower>();
class HeadPose
{
public:
    static constexpr float kMaxPitchDegrees = 89;

    // The runtime's head pose, installed on first use.
    static HeadPose& Of(Runtime& runtime);

    float YawDegrees() const { return m_yaw; }
    float PitchDegrees() const { return m_pitch; }
    // Pitch is held within +-89 degrees so that "up" stays defined; yaw is taken as it is.
    void Set(float yawDegrees, float pitchDegrees);
    // Turns so that the head looks along `direction` (in the space the follower's parent gives).
    void LookAlong(Vector3 direction);
    // The head's rotation: yaw about up, then pitch about the turned right axis.
    Quaternion Rotation() const { return Quaternion::Euler(-m_pitch, m_yaw, 0); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    // Counts the changes, so that a reader can tell a new pose from an old one.
    uint64_t Revision() const { return m_revision; }

private:
    float m_yaw { 0 };
    float m_pitch { 0 };
    uint64_t m_revision { 0 };
};

} // namespace engine
