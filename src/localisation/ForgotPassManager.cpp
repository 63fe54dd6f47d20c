/*
 * Pairs four label fields with their text ids; FillLabels works through them in this order and
 * stops at a failure.
 */
#include "localisation/ForgotPassManager.h"

#include "localisation/LabelFill.h"

void ForgotPassManager::LangSelect()
{
    FillLabels({ { _forget_title, "forget_title" },
                 { _forget_content, "forget_content" },
                 { _forget_input_placeholder, "forget_input_placeholder" },
                 { _forget_confirm_btn, "forget_confirm_btn" } });
}
