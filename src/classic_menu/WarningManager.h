#pragma once

#include "platform/runtime/Component.h"
#include "platform/ui/Label.h"

// The warning scene: fills its two labels, waits 2.5 s, then opens the main menu.
class WarningManager : public engine::Component
{
public:
    // Fills both labels when both exist; neither when either is missing.
    void LangSelect();

    engine::Ref<engine::Label> _WarningTitle;
    engine::Ref<engine::Label> _WarningDescription;

protected:
    void Start() override;

private:
    engine::Routine<> ShowThenGoOn();
};
