#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

#include <optional>
#include <string>

class AccountCreationBehaviour;
class LoginScreenBehaviour;
class MainMenuBehaviour;

// The panel menu's side of the account server: sign-in, registration and password reset through
// the account client, and play without an account on the device-local account. Outcomes come
// back to the panels as information codes ("Succes", "Refused", "Connection", "Internal",
// "ResetSent", "ResetRefused", "SKIPPED_LOGIN"); the loading overlay is up while a request is in
// flight. A signed-in account's profiles are opened from the preference store.
class PanelAccountFlows : public engine::Component
{
public:
    void SignIn(std::string email, std::string password);
    void Register(std::string name, std::string email, std::string password);
    void ResetPassword(std::string email);
    // The device-local account: straight on to the theme panel when it has a current profile,
    // else to the profile panel.
    void PlayWithoutAccount();
    // Forgets the account and its profiles in this process (the stored profiles stay) and returns
    // to the login panel with nothing to go back to.
    void Disconnect();
    // The continue button of the login information panel: after a sign-in, on to the profiles;
    // otherwise the panel closes.
    void ContinueAfterInformation();

    engine::Ref<MainMenuBehaviour> mainPanel;
    engine::Ref<LoginScreenBehaviour> login;
    engine::Ref<AccountCreationBehaviour> creation;
    // The information panel that ContinueAfterInformation closes.
    engine::Ref<engine::Object> informationPanel;

private:
    engine::Routine<> SignInUser(std::string email, std::string password);
    engine::Routine<> RegisterUser(std::string name, std::string email, std::string password);
    engine::Routine<> ResetUserPassword(std::string email);
    // Runs an account-client routine on its own, so that a reply it cannot read (which ends it)
    // still brings the caller back: its outcome when it ran to its end, nothing otherwise.
    template <class Outcome>
    engine::Routine<std::optional<Outcome>> RunRequest(engine::Routine<Outcome> request);
    void SetLoading(bool shown);
    void Inform(const std::string& code, bool canGoNext);

    bool m_signedIn { false };
};
