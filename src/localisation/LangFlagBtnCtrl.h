#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Image.h"

// A flag icon that follows the interface language: set when its scene starts and on every
// language change.
class LangFlagBtnCtrl : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Sprite EnFlag;
    engine::Sprite SpFlag;
    engine::Sprite FrFlag;
    engine::Ref<engine::Image> _lang_icon;

protected:
    void Start() override { LangSelect(); }
};
