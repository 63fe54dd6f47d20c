#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/ui/Label.h"

#include <string>
#include <utility>
#include <vector>

// The menu's labels that belong to no screen component (chapter titles, the top bar's buttons,
// screen titles): each shows the text of its id in the interface language, refilled on every
// language change.
class MenuTexts : public LanguageCtrl
{
public:
    // Adds a label; the binder's start and every language change fill it.
    void Bind(engine::Ref<engine::Label> label, std::string id);
    void LangSelect() override;

    std::vector<std::pair<engine::Ref<engine::Label>, std::string>> _labels;

protected:
    void Start() override { LangSelect(); }
};
