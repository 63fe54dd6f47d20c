/*
 * Runs the account requests as routines and turns their outcomes into feedback on the panels. The
 * public request methods only start a routine; that routine raises the overlay, hands the client's
 * routine to RunRequest, lowers the overlay and then judges the outcome. m_signedIn links the
 * separate steps: signing in or playing without an account sets it, Disconnect clears it, and
 * ContinueAfterInformation reads it to decide whether to go on to the profiles. Panels are looked
 * up through their Refs at each use, and a missing one is skipped.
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

// Marks the end of the routine it wraps.
engine::Routine Finishing(engine::Routine request, std::shared_ptr<bool> done)
{
    // An exception in `request` leaves the routine here, so the flag stays false; that is how
    // RunRequest tells a broken request from a completed one.
    co_await std::move(request);
    *done = true;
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

engine::Routine PanelAccountFlows::RunRequest(engine::Routine request, bool& finished)
{
    // The flag is shared because two routines hold it: the wrapper writes it and this one reads it
    // afterwards, so it must not depend on the lifetime of either.
    auto done = std::make_shared<bool>(false);
    const engine::RoutineId id = StartRoutine(Finishing(std::move(request), done));
    // Waits for the routine to stop running and not for the flag, since a request that breaks off
    // never sets the flag and the wait would not end.
    co_await engine::WaitUntil([this, id] { return !IsRoutineRunning(id); });
    finished = *done;
}

engine::Routine PanelAccountFlows::SignInUser(std::string email, std::string password)
{
    SetLoading(true);
    SignInOutcome outcome;
    bool finished = false;
    co_await RunRequest(AccountClient::Login(email, password, outcome), finished);
    SetLoading(false);
    // This check goes before the others because the outcome means something only once the request
    // has finished and been judged.
    if (!finished || outcome.judgement == ReplyJudgement::Pending)
    {
        Inform("Internal", false);
        co_return;
    }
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
    // Profiles are stored under the account name, so this choice decides which ones are found: the
    // e-mail in the reply comes first, and the typed one serves when the reply has none.
    PanelProfiles::Open(outcome.info.email.empty() ? email : outcome.info.email);
    // Set before the panel is informed, because the continue step reads it.
    m_signedIn = true;
    Inform("Succes", true);
}

engine::Routine PanelAccountFlows::RegisterUser(std::string name, std::string email, std::string password)
{
    SetLoading(true);
    ActionOutcome outcome;
    bool finished = false;
    co_await RunRequest(AccountClient::RegUser(name, email, password, outcome), finished);
    SetLoading(false);
    if (AccountCreationBehaviour* panel = creation.Get())
    {
        if (finished && outcome.IsLost())
        {
            panel->ShowInformation("Connection", false);
        }
        else
        {
            // A request that broke off arrives here too, and is passed on as a failure.
            panel->OnUserCreated(outcome.reply, finished && outcome.IsSuccess());
        }
    }
}

engine::Routine PanelAccountFlows::ResetUserPassword(std::string email)
{
    SetLoading(true);
    ActionOutcome outcome;
    bool finished = false;
    co_await RunRequest(AccountClient::ForgetPWD(email, outcome), finished);
    SetLoading(false);
    if (finished && outcome.IsLost())
    {
        Inform("Connection", false);
    }
    else
    {
        Inform(finished && outcome.IsSuccess() ? "ResetSent" : "ResetRefused", false);
    }
}

void PanelAccountFlows::PlayWithoutAccount()
{
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    m_signedIn = true;
    SetLoading(false);
    // Asked after Open, which replaces the session and restores the device account's current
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

void PanelAccountFlows::Inform(const std::string& code, bool canGoNext)
{
    if (LoginScreenBehaviour* panel = login.Get())
    {
        panel->ShowInformation(code, canGoNext);
    }
}
