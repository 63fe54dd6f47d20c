/*
 * Hands three theme title labels, each with its own text key, to FillLabels in one call.
 */
#include "localisation/ThemeTitleManager.h"

#include "localisation/LabelFill.h"

void ThemeTitleManager::LangSelect()
{
    FillLabels({ { _pritate_theme_title, "pritate_theme_title" },
                 { _kingdom_theme_title, "kingdom_theme_title" },
                 { _animals_theme_title, "animals_theme_title" } });
}
