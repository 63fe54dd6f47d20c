#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The theme titles over the lesson panels. Fills its labels when its scene starts and on every language
// change.
class LessonTitleLangManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _priate_Title;
    engine::Ref<engine::Label> _animal_Title;
    engine::Ref<engine::Label> _kingdom_Title;

protected:
    void Start() override { LangSelect(); }
};
