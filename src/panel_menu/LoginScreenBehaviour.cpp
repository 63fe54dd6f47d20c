/*
 * Turns taps on the login panel into panel changes on the main menu and requests to the account
 * flows, and shows how a sign-in went. The fields are read at the tap, and an empty one leads to
 * ShowInformation instead of a request. The menu and the flows are looked up at each use, so when
 * one is absent its part of the action is skipped.
 */
#include "panel_menu/LoginScreenBehaviour.h"

#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelAccountFlows.h"
#include "panel_menu/PanelText.h"
#include "platform/runtime/Log.h"

using PanelText::SetShown;

// Hides both sub-panels whenever this one is enabled, so a question left open earlier does not
// come back with it.
void LoginScreenBehaviour::OnEnable()
{
    SetShown(AvoidLoginPanel, false);
    SetShown(ForgottenPasswordPanel, false);
}

void LoginScreenBehaviour::CreateAccountClick()
{
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        menu->SwitchToCreateAccountPanel();
    }
}

void LoginScreenBehaviour::InternalConnectionClick()
{
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        menu->SwitchToInternalLoginPanel();
    }
}

void LoginScreenBehaviour::AvoidingLoginClick()
{
    SetShown(AvoidLoginPanel, true);
}

void LoginScreenBehaviour::ConfirmAvoidingLoginClick()
{
    // The overlay goes up before the request starts; in the other order it could appear after a
    // request that had already ended within the call.
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        menu->LoadingScreenManagement("ConnectAnonymously", true);
    }
    if (PanelAccountFlows* flows = accountFlows.Get())
    {
        flows->PlayWithoutAccount();
    }
}

void LoginScreenBehaviour::ForgottenPasswordClick()
{
    SetShown(ForgottenPasswordPanel, true);
}

void LoginScreenBehaviour::ForgottenPasswordValidate()
{
    SetShown(ForgottenPasswordPanel, false);
    const std::string email = PanelText::FieldText(emailForNewPassword);
    // An empty address just closes the panel; no request is sent.
    if (PanelAccountFlows* flows = accountFlows.Get(); flows != nullptr && !email.empty())
    {
        flows->ResetPassword(email);
    }
}

void LoginScreenBehaviour::InternalConnexion()
{
    const std::string email = PanelText::FieldText(EmailField);
    const std::string password = PanelText::FieldText(PassWordField);
    // The e-mail is checked first, so when both fields are empty only "MissingEmail" is reported.
    if (email.empty())
    {
        ShowInformation("MissingEmail", false);
        return;
    }
    if (password.empty())
    {
        ShowInformation("MissingPassword", false);
        return;
    }
    if (PanelAccountFlows* flows = accountFlows.Get())
    {
        flows->SignIn(email, password);
    }
}

void LoginScreenBehaviour::ShowInformation(const std::string& informationCode, bool canGoNext)
{
    MainMenuBehaviour* menu = mainPanel.Get();
    // Both conditions are needed: "SKIPPED_LOGIN" without canGoNext is shown as a failure like the
    // other codes.
    if (canGoNext && informationCode == "SKIPPED_LOGIN")
    {
        if (menu != nullptr)
        {
            menu->SwitchToThemeSelectionPanel();
        }
        return;
    }
    if (menu != nullptr)
    {
        menu->SwitchToInternalLoginPanel();
    }
    // The text follows the code and the title follows canGoNext alone: "MissingEmail" with false
    // gives the endings "_MissingEmail" and "_Fail".
    PanelText::FillWithSuffix(InternalLogin_Info_PlainText, "_" + informationCode);
    PanelText::FillWithSuffix(InternalLogin_Info_TitleText, canGoNext ? "_Succes" : "_Fail");
    SetShown(ContinueButton, canGoNext);
    SetShown(internalInfoPanel, true);
}

void LoginScreenBehaviour::ThirdAppLoginCatch(const std::string& debugMessage, bool isLogged)
{
    engine::Log::Warning(debugMessage + " :: " + (isLogged ? "True" : "False"));
    _wasDisableBeforeCall = GetObject().IsActiveInHierarchy();
    _isLoggedFromThirdApp = isLogged;
    GetObject().SetActive(true);
}
