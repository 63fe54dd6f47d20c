/*
 * Moves the shared index back before testing it; from step 0 it reaches -1 and is restored.
 */
#include "vr/PrevCtrl.h"

#include "vr/LevelManager.h"

void PrevCtrl::OnClick()
{
    LevelManager& level = LevelManager::Instance();
    --level.g_Idx;
    if (level.g_Idx >= 0)
    {
        level.CharSelect(level.g_Idx);
        return;
    }
    ++level.g_Idx;
}
