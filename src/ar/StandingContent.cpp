#include "ar/StandingContent.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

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

void StandingContent::Update()
{
    const double phase =
        std::sin(kTwoPi * (GetRuntime().GetTime().TimeSeconds() - m_shownAt) / kCycleSeconds);
    engine::Object& object = GetObject();
    switch (motion)
    {
    case Motion::Still:
        return;
    case Motion::Bob:
        object.SetLocalPosition({ m_position.x, m_position.y + float(0.04 * phase), m_position.z });
        return;
    case Motion::Spin:
        object.SetLocalRotation(engine::Quaternion::Euler(0, float(25 * phase), 0));
        return;
    case Motion::Pulse:
    {
        const float grow = float(1.0 + 0.06 * phase);
        object.SetLocalScale({ m_scale.x * grow, m_scale.y * grow, m_scale.z * grow });
        return;
    }
    }
}
