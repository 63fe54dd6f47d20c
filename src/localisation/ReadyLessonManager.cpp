/*
 * Binds four labels to text keys spelled like their fields without the leading underscore.
 */
#include "localisation/ReadyLessonManager.h"

#include "localisation/LabelFill.h"

void ReadyLessonManager::LangSelect()
{
    FillLabels({ { _skip_title, "skip_title" },
                 { _skip_content, "skip_content" },
                 { _skip_login_btn, "skip_login_btn" },
                 { _skip_play, "skip_play" } });
}
