/*
 * Pairs three title labels with text keys that ThemeMessagesManager also uses for its titles.
 */
#include "localisation/LessonTitleLangManager.h"

#include "localisation/LabelFill.h"

void LessonTitleLangManager::LangSelect()
{
    FillLabels({ { _priate_Title, "msg_pirate_title" },
                 { _animal_Title, "msg_animals_title" },
                 { _kingdom_Title, "msg_kingdom_title" } });
}
