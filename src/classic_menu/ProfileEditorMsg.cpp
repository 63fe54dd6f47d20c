/*
 * Fills the message box shown for an edited profile, sharing two text ids with the new-profile box
 * and differing in its title.
 */
#include "classic_menu/ProfileEditorMsg.h"

#include "classic_menu/ProfilePicture.h"
#include "localisation/LabelFill.h"

void ProfileEditorMsg::Start()
{
    FillLabels({ { _profile_edit_title, "profile_edit_title" },
                 { _profile_add_Msg_content, "profile_add_Msg_content" },
                 { _msg_continue_btn, "msg_continue_btn" } });
}

void ProfileEditorMsg::SelectIconAndUserName(int idx, const std::string& username)
{
    ShowProfilePicture(_characters, _charImg, _username, idx, username);
}
