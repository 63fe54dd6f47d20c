/*
 * Fills the box that asks before a deletion; it only displays the profile, and an index outside
 * _characters keeps the earlier picture beside the new name.
 */
#include "classic_menu/ProfileDelMsgManager.h"

#include "classic_menu/ProfilePicture.h"
#include "localisation/LabelFill.h"

void ProfileDelMsgManager::Start()
{
    FillLabels({ { _profile_add_title_txt, "profile_add_title_txt" },
                 { _profile_add_description_txt, "profile_add_description_txt" },
                 { _profile_add_YesBtn, "profile_add_YesBtn" },
                 { _profile_add_NoBtn, "profile_add_NoBtn" } });
}

void ProfileDelMsgManager::ShowDelMsg(const std::string& profilename, int idx)
{
    ShowProfilePicture(_characters, _profileImg, profile_name, idx, profilename);
}
