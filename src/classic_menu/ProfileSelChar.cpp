/*
 * One character button: a click frames it among its siblings, then passes its index to the
 * creation screen, found even while inactive.
 */
#include "classic_menu/ProfileSelChar.h"

#include "classic_menu/ProfilePicture.h"
#include "classic_menu/Profile_Add_Manager.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

void ProfileSelChar::OnClick_ProfileCharacter()
{
    FrameOnlyAmongSiblings(GetObject());
    if (auto* screen = GetRuntime().FindFirstObjectOfType<Profile_Add_Manager>(engine::FindInactive::Include))
    {
        screen->SelectProfile(char_idx);
    }
}
