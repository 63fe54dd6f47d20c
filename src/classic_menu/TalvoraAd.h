#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The sister-app panel: it opens by itself once per run at the first start of the menu, and
// whenever start is pressed with VR chosen. Its continue button is MainManager::CloseTalvoraWin.
class TalvoraAd : public LanguageCtrl
{
public:
    // Opens the sister app's store page, behind the parental gate when it is on.
    void Click_Discover();
    void LangSelect() override;

    engine::Ref<engine::Label> _talvora_ad_title;
    engine::Ref<engine::Label> _talvora_ad_txt;
    engine::Ref<engine::Label> _talvora_ad_discover_btn;
    engine::Ref<engine::Label> _talvora_ad_continue_btn;

protected:
    void Start() override { LangSelect(); }
};
