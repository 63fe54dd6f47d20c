#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The ready-lesson panel's labels. Fills its labels when its scene starts and on every language change.
class ReadyLessonManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _skip_title;
    engine::Ref<engine::Label> _skip_content;
    engine::Ref<engine::Label> _skip_login_btn;
    engine::Ref<engine::Label> _skip_play;

protected:
    void Start() override { LangSelect(); }
};
