/*
 * Runs the menu's account requests and turns their outcomes into panel messages. Each request
 * starts a routine that raises the overlay, waits in RunRequest, lowers the overlay and then
 * reports: sign-in and reset to the login panel, registration to the creation panel. m_signedIn
 * links the steps: sign-in and play without an account set it, Disconnect clears it, and
 * ContinueAfterInformation reads it.
 */
#include "panel_menu/PanelAccountFlows.h"

#include "account/AccountClient.h"
#include "panel_menu/AccountCreationBehaviour.h"
#include "panel_menu/LoginScreenBehaviour.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/PanelText.h"
#include "platform/runtime/Log.h"

namespace {

// Keeps the outcome of the routine it wraps, once it ends.
template <class Outcome>
engine::Routine<> Finishing(engine::Routine<Outcome> request, std::shared_ptr<std::optional<Outcome>> done)
{
    *done = co_await std::move(request);
}

} // namespace

void PanelAccountFlows::SignIn(std::string email, std::string password)
{
    StartRoutine(SignInUser(std::move(email), std::move(password)));
}

void PanelAccountFlows::Register(std::string name, std::string email, std::string password)
{
    StartRoutine(RegisterUser(std::move(name), std::move(email), std::move(password)));
}

void PanelAccountFlows::ResetPassword(std::string email)
{
    StartRoutine(ResetUserPassword(std::move(email)));
}

template <class Outcome>
engine::Routine<std::optional<Outcome>> PanelAccountFlows::RunRequest(engine::Routine<Outcome> request)
{
    // Shared, because Finishing fills it from a routine of its own. If the request ends early,
    // that assignment is not reached and the optional stays empty.
    auto done = std::make_shared<std::optional<Outcome>>();
    const engine::RoutineId id = StartRoutine(Finishing(std::move(request), done));
    // Waits for the routine to stop, not for a value to arrive, so the wait also ends when no
    // value comes.
    co_await engine::WaitUntil([this, id] { return !IsRoutineRunning(id); });
    co_return std::move(*done);
}

engine::Routine<> PanelAccountFlows::SignInUser(std::string email, std::string password)
{
    SetLoading(true);
    const std::optional<SignInOutcome> finished = co_await RunRequest(AccountClient::Login(email, password));
    SetLoading(false);
    // This test comes first because the reference below needs a filled optional. What passes all
    // three tests counts as accepted.
    if (!finished || finished->judgement == ReplyJudgement::Pending)
    {
        Inform("Internal", false);
        co_return;
    }
    const SignInOutcome& outcome = *finished;
    // A reply that cannot be read is as good as none: it signs nobody in.
    if (outcome.IsLost())
    {
        Inform("Connection", false);
        co_return;
    }
    if (outcome.judgement == ReplyJudgement::Refused)
    {
        Inform("Refused", false);
        co_return;
    }
    AccountClient::StoreSignInInfo(outcome.info);
    // Profiles are filed under the account's address: the one in the reply is preferred, the typed
    // one fills in when the reply has none.
    PanelProfiles::Open(outcome.info.email.empty() ? email : outcome.info.email);
    // Set before the message goes out, so that continuing from it leads to the profiles.
    m_signedIn = true;
    Inform("Succes", true);
}

engine::Routine<> PanelAccountFlows::RegisterUser(std::string name, std::string email, std::string password)
{
    SetLoading(true);
    const std::optional<ActionOutcome> finished =
        co_await RunRequest(AccountClient::RegUser(name, email, password));
    // An unfinished request gets a default outcome, which gives the panel a reply to read; the
    // has_value() test below still makes it a failure.
    const ActionOutcome outcome = finished.value_or(ActionOutcome {});
    SetLoading(false);
    if (AccountCreationBehaviour* panel = creation.Get())
    {
        if (finished.has_value() && outcome.IsLost())
        {
            panel->ShowInformation("Connection", false);
        }
        else
        {
            panel->OnUserCreated(outcome.reply, finished.has_value() && outcome.IsSuccess());
        }
    }
}

engine::Routine<> PanelAccountFlows::ResetUserPassword(std::string email)
{
    SetLoading(true);
    const std::optional<ActionOutcome> finished = co_await RunRequest(AccountClient::ForgetPWD(email));
    const ActionOutcome outcome = finished.value_or(ActionOutcome {});
    SetLoading(false);
    if (finished.has_value() && outcome.IsLost())
    {
        Inform("Connection", false);
    }
    else
    {
        // An unfinished request is answered like a refusal. The flag is false even on success,
        // since a reset signs nobody in.
        Inform(finished.has_value() && outcome.IsSuccess() ? "ResetSent" : "ResetRefused", false);
    }
}

void PanelAccountFlows::PlayWithoutAccount()
{
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    m_signedIn = true;
    SetLoading(false);
    // Open has just loaded the device account, so this tells whether it has a stored current
    // profile.
    if (PanelProfiles::Current())
    {
        if (LoginScreenBehaviour* panel = login.Get())
        {
            panel->ShowInformation("SKIPPED_LOGIN", true);
        }
        return;
    }
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        menu->SwitchToProfilSelectionPanel();
    }
}

void PanelAccountFlows::Disconnect()
{
    PanelProfiles::Close();
    // From here on, ContinueAfterInformation closes its panel and goes no further.
    m_signedIn = false;
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        menu->ReturnToLoginWithoutHistory();
    }
}

void PanelAccountFlows::ContinueAfterInformation()
{
    PanelText::SetShown(informationPanel, false);
    if (m_signedIn)
    {
        if (MainMenuBehaviour* menu = mainPanel.Get())
        {
            menu->SwitchToProfilSelectionPanel();
        }
    }
}

void PanelAccountFlows::SetLoading(bool shown)
{
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        menu->LoadingScreenManagement("", shown);
    }
}

// Without a login panel the message is dropped.
void PanelAccountFlows::Inform(const std::string& code, bool canGoNext)
{
    if (LoginScreenBehaviour* panel = login.Get())
    {
        panel->ShowInformation(code, canGoNext);
    }
}
