/*
 * Fills the login menu's texts, then sets its flag, in the same pass so that both follow a
 * language change together.
 */
#include "localisation/LoginMenuManager.h"

#include "core/GB.h"
#include "localisation/FlagFor.h"
#include "localisation/LabelFill.h"

void LoginMenuManager::LangSelect()
{
    FillLabels({ { _CreateAccount, "CreateAccount" },
                 { _Login, "Login" },
                 { _facebook_login, "facebook_login" },
                 { _google_login, "google_login" },
                 { _apple_login, "apple_login" },
                 { _forget_password, "forget_password" },
                 { _skip_login_step, "skip_login_step" } });
    // The flag is chosen from three sprites by the current GB::G_Lang.
    ShowFlag(_lang_icon, GB::G_Lang, _English_flag, _Espanol_flag, _French_flag);
}
