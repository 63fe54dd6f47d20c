#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The theme choice's titles. Fills its labels when its scene starts and on every language change.
class ThemeTitleManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _pritate_theme_title;
    engine::Ref<engine::Label> _kingdom_theme_title;
    engine::Ref<engine::Label> _animals_theme_title;

protected:
    void Start() override { LangSelect(); }
};
