#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

#include <vector>

// The main menu's theme, logout and account-deletion messages. Fills its labels when its scene
// starts and on every language change.
class ThemeMessagesManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _msg_pirate_title;
    engine::Ref<engine::Label> _msg_kingdom_title;
    engine::Ref<engine::Label> _msg_animals_title;
    engine::Ref<engine::Label> _msg_pirate_description;
    engine::Ref<engine::Label> _msg_kingdom_description;
    engine::Ref<engine::Label> _msg_animals_description;
    engine::Ref<engine::Label> _msg_logout_title;
    engine::Ref<engine::Label> _msg_logout_description;
    engine::Ref<engine::Label> _msg_logout_btn;
    engine::Ref<engine::Label> _msg_del_account_title;
    engine::Ref<engine::Label> _msg_del_account_description;
    engine::Ref<engine::Label> _msg_del_account_btn;
    // Every continue button of the messages, each given "msg_continue_btn".
    std::vector<engine::Ref<engine::Label>> _msg_continue_btn;

protected:
    void Start() override { LangSelect(); }
};
