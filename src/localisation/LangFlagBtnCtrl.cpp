/*
 * Passes the current interface language and the three flag sprites to ShowFlag.
 */
#include "localisation/LangFlagBtnCtrl.h"

#include "core/GB.h"
#include "localisation/FlagFor.h"

void LangFlagBtnCtrl::LangSelect()
{
    ShowFlag(_lang_icon, GB::G_Lang, EnFlag, SpFlag, FrFlag);
}
