/*
 * Pairs the warning box's two labels with their text keys.
 */
#include "localisation/WarningMsg.h"

#include "localisation/LabelFill.h"

void WarningMsg::LangSelect()
{
    FillLabels(
        { { _msg_warning_title, "msg_warning_title" }, { _msg_warning_content, "msg_warning_content" } });
}
