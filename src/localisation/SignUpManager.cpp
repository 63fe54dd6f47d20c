/*
 * Gives the registration form and the account-created box their texts in a single batch.
 */
#include "localisation/SignUpManager.h"

#include "localisation/LabelFill.h"

void SignUpManager::LangSelect()
{
    // Keys match the field names except the last: _congrat_continue_btn takes
    // "dialog_continue_btn", so a search for the field's name misses it.
    FillLabels({ { _signup_title, "signup_title" },
                 { _signup_username, "signup_username" },
                 { _signup_email, "signup_email" },
                 { _signup_pass, "signup_pass" },
                 { _signup_pass_confirm, "signup_pass_confirm" },
                 { _signup_createbtn, "signup_createbtn" },
                 { _congrat_title, "congrat_title" },
                 { _congrat_description, "congrat_description" },
                 { _congrat_continue_btn, "dialog_continue_btn" } });
}
