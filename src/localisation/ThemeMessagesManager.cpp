/*
 * Fills the message texts in two steps: the single labels as one batch of label and key pairs,
 * then the list of continue buttons one by one.
 */
#include "localisation/ThemeMessagesManager.h"

#include "localisation/LabelFill.h"

void ThemeMessagesManager::LangSelect()
{
    FillLabels({ { _msg_pirate_title, "msg_pirate_title" },
                 { _msg_kingdom_title, "msg_kingdom_title" },
                 { _msg_animals_title, "msg_animals_title" },
                 { _msg_pirate_description, "msg_pirate_description" },
                 { _msg_kingdom_description, "msg_kingdom_description" },
                 { _msg_animals_description, "msg_animals_description" },
                 { _msg_logout_title, "msg_logout_title" },
                 { _msg_logout_description, "msg_logout_description" },
                 { _msg_logout_btn, "msg_logout_btn" },
                 { _msg_del_account_title, "msg_del_account_title" },
                 { _msg_del_account_description, "msg_del_account_description" },
                 { _msg_del_account_btn, "msg_del_account_btn" } });
    // The list can have any length, so it can't join the fixed batch above; an empty list simply
    // fills nothing.
    for (const auto& label : _msg_continue_btn)
    {
        FillLabel(label, "msg_continue_btn");
    }
}
