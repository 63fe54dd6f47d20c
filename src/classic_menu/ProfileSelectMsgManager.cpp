/*
 * Presents the chosen profile with a greeting, and on continue hands over to UnlockManager and
 * then to the selection screen before hiding itself.
 */
#include "classic_menu/ProfileSelectMsgManager.h"

#include "classic_menu/ProfilePicture.h"
#include "classic_menu/ProfileSelectManager.h"
#include "classic_menu/UnlockManager.h"
#include "localisation/LabelFill.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

void ProfileSelectMsgManager::Start()
{
    FillLabels({ { _Select_Msg_Content, "Select_Msg_Content" }, { _msg_continue_btn, "msg_continue_btn" } });
    // The first Greet can come before Start, so the stored choice is repeated here: after
    // Greet(false) the title stays "Select_Msg_Title_New" instead of falling back to the default.
    Greet(m_returning);
}

void ProfileSelectMsgManager::Greet(bool returning)
{
    m_returning = returning;
    FillLabel(_Select_Msg_Title, returning ? "Select_Msg_Title" : "Select_Msg_Title_New");
}

void ProfileSelectMsgManager::SelectIcon_name(int idx, const std::string& p_name)
{
    ShowProfilePicture(_characters, characterImg, profile_name, idx, p_name);
}

void ProfileSelectMsgManager::OnClickContinue()
{
    if (auto* locks = GetRuntime().FindFirstObjectOfType<UnlockManager>(engine::FindInactive::Include))
    {
        locks->ApplySelectedProfile();
    }
    if (auto* screen =
            GetRuntime().FindFirstObjectOfType<ProfileSelectManager>(engine::FindInactive::Include))
    {
        screen->GoTo_ThemeSelect();
    }
    GetObject().SetActive(false);
}
