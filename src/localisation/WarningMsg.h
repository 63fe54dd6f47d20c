#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

// The warning message box; it keeps its laid-out text until a language change. Fills its labels on language
// changes only.
class WarningMsg : public LanguageCtrl
{
public:
    void LangSelect() override;

    engine::Ref<engine::Label> _msg_warning_title;
    engine::Ref<engine::Label> _msg_warning_content;
};
