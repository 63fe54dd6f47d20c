#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The sign-in form's labels. Fills its labels when its scene starts and on every language change.
class LoginManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _email_placeholder;
    engine::Ref<engine::Label> _pass_placeholder;
    engine::Ref<engine::Label> _facebook_login;
    engine::Ref<engine::Label> _google_login;
    engine::Ref<engine::Label> _Login;
    engine::Ref<engine::Label> _title;
    engine::Ref<engine::Label> _error_title;

protected:
    void Start() override { LangSelect(); }
};
