#include "ar/StandingContent.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
// One gentle cycle every two seconds: calm enough for a small child to look at.
constexpr double kCycleSeconds = 2.0;
} // namespace

StandingContent::Motion StandingContent::MotionNamed(std::string_view name)
{
    if (name == "bob")
    {
        return Motion::Bob;
    }
    if (name == "spin")
    {
        return Motion::Spin;
    }
    if (name == "pulse")
    {
        return Motion::Pulse;
    }
    return Motion::Still;
}

void StandingContent::OnEnable()
{
    engine::Object& object = GetObject();
    if (!m_placed)
    {
        m_position = object.LocalTransform().localPosition;
        m_scale = object.LocalTransform().localScale;
        m_placed = true;
    }
    m_shownAt = GetRuntime().GetTime().TimeSeconds();
}

void StandingContent::FaceCamera(float turnDegrees)
{
    engine::Camera* camera = engine::Camera::Main(GetRuntime());
    if (camera == nullptr)
    {
        return;
    }
    engine::Object& object = GetObject();
    // Upright in the child's view, its face looking back along the line of sight; the page's
    // own up would be the line of sight itself when the book is seen from straight above.
    const engine::Vector3 toCamera = camera->GetObject().WorldPosition() - object.WorldPosition();
    const engine::Quaternion facing = engine::Quaternion::LookRotation(-toCamera, camera->GetObject().Up());
    object.SetWorldRotation(facing * engine::Quaternion::Euler(0, turnDegrees, 0));
}

void StandingContent::Update()
{
    const double phase =
        std::sin(kTwoPi * (GetRuntime().GetTime().TimeSeconds() - m_shownAt) / kCycleSeconds);
    engine::Object& object = GetObject();
    const float turn = motion == Motion::Spin ? float(25 * phase) : 0.0f;
    if (faceCamera)
    {
        FaceCamera(turn);
    }
    switch (motion)
    {
    case Motion::Still:
        return;
    case Motion::Bob:
        object.SetLocalPosition({ m_position.x, m_position.y + float(0.04 * phase), m_position.z });
        return;
    case Motion::Spin:
        if (!faceCamera)
        {
            object.SetLocalRotation(engine::Quaternion::Euler(0, turn, 0));
        }
        return;
    case Motion::Pulse:
    {
        const float grow = float(1.0 + 0.06 * phase);
        object.SetLocalScale({ m_scale.x * grow, m_scale.y * grow, m_scale.z * grow });
        return;
    }
    }
}
