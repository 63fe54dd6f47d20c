#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The password-reset panel's labels. Fills its labels when its scene starts and on every language change.
class ForgotPassManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _forget_title;
    engine::Ref<engine::Label> _forget_content;
    engine::Ref<engine::Label> _forget_input_placeholder;
    engine::Ref<engine::Label> _forget_confirm_btn;

protected:
    void Start() override { LangSelect(); }
};
