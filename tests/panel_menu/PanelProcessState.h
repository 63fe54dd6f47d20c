#pragma once

#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/CarouselView.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"

namespace paneltest {

// What the end of the process forgets of the panel road: everything process-wide. No camera is
// found afterwards, whatever this machine has, so that every run takes the same road.
inline void ForgetPanelProcessState()
{
    GB::ResetForNewRun();
    LanguageSelector::ResetForTesting();
    PanelProfiles::ResetForTesting();
    MainMenuBehaviour::LastPanel.reset();
    MainMenuBehaviour::previousPanels.clear();
    MainMenuBehaviour::cameraProbe = [] { return false; };
    CarouselView::isSwiped = false;
}

} // namespace paneltest
