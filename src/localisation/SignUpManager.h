#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The registration panel's and account-created box's labels. Fills its labels when its scene starts and on
// every language change.
class SignUpManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _signup_title;
    engine::Ref<engine::Label> _signup_username;
    engine::Ref<engine::Label> _signup_email;
    engine::Ref<engine::Label> _signup_pass;
    engine::Ref<engine::Label> _signup_pass_confirm;
    engine::Ref<engine::Label> _signup_createbtn;
    engine::Ref<engine::Label> _congrat_title;
    engine::Ref<engine::Label> _congrat_description;
    engine::Ref<engine::Label> _congrat_continue_btn;

protected:
    void Start() override { LangSelect(); }
};
