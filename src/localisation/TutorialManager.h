#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The AR and VR tutorial texts. Fills them when its scene starts, each time it is shown again,
// and on every language change.
class TutorialManager : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _AR_tutorial_description_1;
    engine::Ref<engine::Label> _AR_tutorial_description_2;
    engine::Ref<engine::Label> _AR_tutorial_description_3;
    engine::Ref<engine::Label> _AR_tutorial_description_4;
    engine::Ref<engine::Label> _AR_tutorial_description_5;
    engine::Ref<engine::Label> _AR_tutorial_play_btn;
    engine::Ref<engine::Label> _VR_tutorial_description_1;
    engine::Ref<engine::Label> _VR_tutorial_description_2;
    engine::Ref<engine::Label> _VR_tutorial_description_3;
    engine::Ref<engine::Label> _VR_tutorial_description_3_1;
    engine::Ref<engine::Label> _VR_tutorial_description_3_2;
    engine::Ref<engine::Label> _VR_tutorial_description_4_1;
    engine::Ref<engine::Label> _VR_tutorial_description_4_2;
    engine::Ref<engine::Label> _VR_tutorial_description_5;
    engine::Ref<engine::Label> _VR_tutorial_description_6;
    engine::Ref<engine::Label> _VR_tutorial_description_7;
    engine::Ref<engine::Label> _VR_tutorial_play_btn;

protected:
    void Start() override;
    // Shown again after its first start: refills.
    void OnEnable() override;

private:
    bool m_shownOnce { false };
};
