/*
 * Gives the sign-in form's labels their texts by key, in one batch.
 */
#include "localisation/LoginManager.h"

#include "localisation/LabelFill.h"

void LoginManager::LangSelect()
{
    // _Login and _title share one key, so both get the same text.
    FillLabels({ { _email_placeholder, "email_placeholder" },
                 { _pass_placeholder, "pass_placeholder" },
                 { _facebook_login, "facebook_login" },
                 { _google_login, "google_login" },
                 { _Login, "Login" },
                 { _title, "Login" },
                 { _error_title, "error_title" } });
}
