#pragma once

#include "platform/runtime/Component.h"

#include <cstdint>
#include <string_view>

// The picture that shows, once per install, how to look around in a VR scene without a viewer on
// the head (a hand dragging, the arrow keys). It sits on the object it hides; it goes when the
// head has turned (after it was seen a moment) or after a while, and the preference
// "HeadTurnHintShown" keeps it from coming back.
class HeadTurnHint : public engine::Component
{
public:
    static constexpr std::string_view kShownKey = "HeadTurnHintShown";
    // A turn hides it only once it has been up this long; it goes by itself after the longer time.
    static constexpr double kLeastSeconds = 1.5;
    static constexpr double kMostSeconds = 12;

protected:
    void Start() override;
    // Unscaled time, as the head's own input.
    void Update() override;

private:
    void Hide();

    double m_shownAt { 0 };
    uint64_t m_poseRevision { 0 };
};
