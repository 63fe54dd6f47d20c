/*
 * Handles the three buttons of a profile item, each starting from Listed(), which turns the item's
 * position into a profile or null. Choosing and editing both frame the item and copy the profile
 * into GB::G_SelectedProfile before other components are called; removing only opens the question
 * and leaves the selection alone. The screen and the lock manager are looked up at each click, and
 * a missing one just skips its step.
 */
#include "classic_menu/OnClickProfileItem.h"

#include "classic_menu/ProfilePicture.h"
#include "classic_menu/ProfileSelectManager.h"
#include "classic_menu/UnlockManager.h"
#include "core/GB.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace {

// Inactive objects are searched too, so a hidden screen is still found.
ProfileSelectManager* Screen(const engine::Component& near)
{
    return near.GetRuntime().FindFirstObjectOfType<ProfileSelectManager>(engine::FindInactive::Include);
}

} // namespace

const Profile* OnClickProfileItem::Listed() const
{
    // With three profiles, positions 0 to 2 are valid; 3 and the initial -1 give null. The pointer
    // leads into the list itself, so it must not be kept across a change of that list.
    if (profile_add_idx < 0 || static_cast<size_t>(profile_add_idx) >= GB::G_Profiles.size())
    {
        return nullptr;
    }
    return &GB::G_Profiles[static_cast<size_t>(profile_add_idx)];
}

void OnClickProfileItem::FrameThisItem()
{
    FrameOnlyAmongSiblings(GetObject());
}

void OnClickProfileItem::ClickProfileItem()
{
    const Profile* profile = Listed();
    if (profile == nullptr)
    {
        return;
    }
    FrameThisItem();
    GB::G_SelectedProfile = *profile;
    ProfileSelectManager* screen = Screen(*this);
    if (screen != nullptr)
    {
        screen->PointerManager(profile_add_idx);
        screen->ShowProfileSelectorMsg(profile->spriteIdx, profile->profile_name, profile->HasProgress());
    }
    if (auto* locks = GetRuntime().FindFirstObjectOfType<UnlockManager>(engine::FindInactive::Include))
    {
        // No profile is passed along, so G_SelectedProfile has to be set before this call.
        locks->ApplySelectedProfile();
    }
    if (screen != nullptr)
    {
        screen->GoTo_ThemeSelect();
    }
}

void OnClickProfileItem::ClickEditBtn()
{
    const Profile* profile = Listed();
    if (profile == nullptr)
    {
        return;
    }
    FrameThisItem();
    GB::G_SelectedProfile = *profile;
    if (ProfileSelectManager* screen = Screen(*this))
    {
        screen->ShowProfileEditor();
    }
}

void OnClickProfileItem::ClickRemove()
{
    const Profile* profile = Listed();
    if (profile == nullptr)
    {
        return;
    }
    if (ProfileSelectManager* screen = Screen(*this))
    {
        screen->ShowDeleteMsg(*profile);
    }
}
