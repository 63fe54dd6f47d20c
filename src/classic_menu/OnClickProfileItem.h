#pragma once

#include "platform/runtime/Component.h"

#include <cstdint>

// On each profile item: its position in GB::G_Profiles and its three buttons.
class OnClickProfileItem : public engine::Component
{
public:
    // Frames this item, selects its profile, marks its dot, shows the welcome box, applies the
    // profile to the lesson maps and moves on to the themes.
    void ClickProfileItem();
    // Frames this item, selects its profile and opens the editing screen with it.
    void ClickEditBtn();
    // Asks to delete this item's profile.
    void ClickRemove();

    int32_t profile_add_idx { -1 };

private:
    // The item's profile; null when the position is outside the list (it changed since).
    const class Profile* Listed() const;
    void FrameThisItem();
};
