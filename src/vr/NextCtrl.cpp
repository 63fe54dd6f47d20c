/*
 * Moves the shared index on before testing it, and takes the move back once the lesson is
 * completed.
 */
#include "vr/NextCtrl.h"

#include "vr/LevelManager.h"

void NextCtrl::OnClick()
{
    LevelManager& level = LevelManager::Instance();
    ++level.g_Idx;
    if (!level.IsLastStep(level.g_Idx))
    {
        level.CharSelect(level.g_Idx);
        return;
    }
    CompleteVRLesson();
    --level.g_Idx;
}
