/*
 * Shows the step at the shared index, then hides the start button through the controller.
 */
#include "vr/StartBtnCtrl.h"

#include "vr/LevelManager.h"

void StartBtnCtrl::OnClick()
{
    LevelManager& level = LevelManager::Instance();
    level.CharSelect(level.g_Idx);
    level.StartBtnDisplay(false);
}
