#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

// The login menu's labels and its flag. Fills them when its scene starts and on every language
// change.
class LoginMenuManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _CreateAccount;
    engine::Ref<engine::Label> _Login;
    engine::Ref<engine::Label> _facebook_login;
    engine::Ref<engine::Label> _google_login;
    engine::Ref<engine::Label> _apple_login;
    engine::Ref<engine::Label> _forget_password;
    engine::Ref<engine::Label> _skip_login_step;
    engine::Ref<engine::Image> _lang_icon;
    engine::Sprite _English_flag;
    engine::Sprite _Espanol_flag;
    engine::Sprite _French_flag;

protected:
    void Start() override { LangSelect(); }
};
