/*
 * Fills the new-profile box; a picture index outside _characters leaves the previous picture in
 * place while the name still changes.
 */
#include "classic_menu/ProfileAddMsgManager.h"

#include "classic_menu/ProfilePicture.h"
#include "localisation/LabelFill.h"

void ProfileAddMsgManager::Start()
{
    FillLabels({ { _profile_add_Msg_title, "profile_add_Msg_title" },
                 { _profile_add_Msg_content, "profile_add_Msg_content" },
                 { _msg_continue_btn, "msg_continue_btn" } });
}

void ProfileAddMsgManager::SelectIconAndUserName(int idx, const std::string& username)
{
    ShowProfilePicture(_characters, _charImg, _username, idx, username);
}
