/*
 * Passes a character button's char_idx to the editing screen, which is found even while inactive;
 * the frame moves whether or not that screen exists.
 */
#include "classic_menu/ProfileEditorSelChar.h"

#include "classic_menu/ProfilePicture.h"
#include "classic_menu/Profile_Editor_Manager.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

void ProfileEditorSelChar::OnClick_ProfileCharacter()
{
    FrameOnlyAmongSiblings(GetObject());
    if (auto* screen =
            GetRuntime().FindFirstObjectOfType<Profile_Editor_Manager>(engine::FindInactive::Include))
    {
        screen->SelectProfile(char_idx);
    }
}
