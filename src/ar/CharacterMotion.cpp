/*
 * Moves the picture from the animator's flags, computed anew each frame. OnEnable stores the home
 * position and the moment of showing; Update asks OffsetAt and ScaleAt for the time since then and
 * writes home plus offset, so nothing accumulates and the picture is back home once the flags
 * clear.
 */
#include "ar/CharacterMotion.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace {

// A wave of `hertz` and `amplitude` canvas units.
float Wave(double seconds, double hertz, float amplitude)
{
    return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * seconds));
}

} // namespace

bool CharacterMotion::Flag(const char* name) const
{
    const auto* animator = GetComponent<engine::Animator>();
    return animator != nullptr && animator->GetBool(name);
}

engine::Vector2 CharacterMotion::OffsetAt(double seconds) const
{
    engine::Vector2 offset;
    if (Flag("Flying") || Flag("Flying2"))
    {
        offset.y += Wave(seconds, 0.8, 14);
    }
    if (Flag("Jumping"))
    {
        // The absolute value folds the 0.75 Hz wave into 1.5 hops a second, between 0 and 22
        // units, so the hop never dips to the other side of the home position.
        offset.y += std::abs(Wave(seconds, 0.75, 22));
    }
    if (Flag("Talking"))
    {
        offset.y += Wave(seconds, 3, 3);
    }
    if (Flag("Waving"))
    {
        offset.x += Wave(seconds, 1.2, 6);
    }
    return offset;
}

float CharacterMotion::ScaleAt(double seconds) const
{
    // Breathing keeps the factor between 0.96 and 1.04.
    return Flag("Sleeping") ? 1 + Wave(seconds, 0.3, 0.04f) : 1;
}

void CharacterMotion::OnEnable()
{
    // Home is taken only once: a later enable may find the picture in mid-motion, and storing that
    // position would shift it for good.
    if (auto* place = GetComponent<engine::RectTransform>(); place != nullptr && !m_placed)
    {
        m_place = place->AnchoredPosition();
        m_placed = true;
    }
    m_shownAt = GetRuntime().GetTime().TimeSeconds();
}

void CharacterMotion::Update()
{
    auto* place = GetComponent<engine::RectTransform>();
    if (place == nullptr || !m_placed)
    {
        return;
    }
    const double seconds = GetRuntime().GetTime().TimeSeconds() - m_shownAt;
    place->SetAnchoredPosition(m_place + OffsetAt(seconds));
    const float scale = ScaleAt(seconds);
    GetObject().SetLocalScale({ scale, scale, 1 });
}
