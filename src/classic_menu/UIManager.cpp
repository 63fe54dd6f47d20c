#include "classic_menu/UIManager.h"

#include "account/ProfileUploads.h"
#include "classic_menu/LayoutRefs.h"
#include "classic_menu/MenuCtrl.h"
#include "core/GB.h"
#include "platform/net/Pattern.h"
#include "platform/runtime/Log.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>
#include <stdexcept>

namespace {

const engine::Pattern& EmailPattern()
{
    static const engine::Pattern pattern = [] {
        // A word character: a letter of any script, a combining mark, a decimal digit or a
        // connector punctuation, spelled out so that the library's own idea of a word (which also
        // takes other numbers and spacing marks) plays no part.
        const std::string word = R"(\p{L}\p{Mn}\p{Nd}\p{Pc})";
        const std::string expression = "^([" + word +
                                       R"(\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([)" + word +
                                       R"(\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)";
        engine::Result<engine::Pattern> compiled = engine::Pattern::Compile(expression);
        if (!compiled)
        {
            throw std::logic_error("the e-mail pattern does not compile: " + compiled.Error());
        }
        return std::move(compiled).Value();
    }();
    return pattern;
}

} // namespace

void UIManager::Awake()
{
    if (MenuCtrl* menu = GetComponent<MenuCtrl>())
    {
        m_MenuCtrl = menu->SelfRef<MenuCtrl>();
    }
}

// --- Controls

void UIManager::BackSignUp()
{
    Screen().SignUpBack();
}

void UIManager::ForgetPassword(const std::string& email)
{
    StartRoutine(ForgetPass(email));
}

void UIManager::EmailandPassInit()
{
    Screen().EmptySignInFields();
}

void UIManager::RetryStoredSignIn()
{
    SetShown(Screen().LoginErrorMsg, false);
    SignIn(AccountClient::AccountEmail(), GB::Credentials().Get(GB::G_Password));
}

void UIManager::SignOutStoredAccount()
{
    AccountClient::SignOut();
    GB::G_Profiles.clear();
    EmailandPassInit();
    SetShown(Screen().LoginErrorMsg, false);
    engine::Log::Info("Signed out from the sign-in screen");
}

// --- Sign-in

bool UIManager::IsValidEmail(std::string_view email)
{
    // Bytes that are not UTF-8 fail the match with an error: no address.
    return EmailPattern().Find(email).ValueOr(false);
}

void UIManager::SignIn(const std::string& email, const std::string& pass)
{
    if (IsValidEmail(email))
    {
        SetLoadingPanel(true);
        StartRoutine(SignInUser(email, pass));
        return;
    }
    SetLoadingPanel(false);
    Screen().ShowLoginError("error_description");
}

engine::Routine<> UIManager::SignInUser(std::string email, std::string pass)
{
    const SignInOutcome outcome = co_await AccountClient::Login(std::move(email), std::move(pass));
    // A reply that cannot be read is as good as none: the user gets the screen back.
    if (outcome.IsLost())
    {
        SetLoadingPanel(false);
        // The automatic sign-in of a stored account comes back here at every start.
        if (AccountClient::AccountEmail().empty())
        {
            Screen().ShowLoginError("internet_connection_check");
        }
        else
        {
            Screen().ShowStoredAccountError("internet_connection_check");
        }
        co_return;
    }
    GB::isSocialLogin = false;
    ParseLoginData(outcome);
}

void UIManager::ParseLoginData(const SignInOutcome& reply)
{
    if (reply.judgement != ReplyJudgement::Success)
    {
        SetLoadingPanel(false);
        Screen().ShowLoginError("error_description");
        return;
    }
    AccountClient::StoreSignInInfo(reply.info);
    StartRoutine(GetProgress(reply.info.email));
}

// --- Registration

void UIManager::SignUpUser(const std::string& fname, const std::string& email, const std::string& pass,
                           const std::string& confimpass)
{
    if (isSignUpValidEmailAddress && isSignUpConfirmedPass && !fname.empty())
    {
        StartRoutine(RegisterUser(fname, email, pass));
        return;
    }
    // Written in this order so that the last missing one stays on screen.
    for (const auto& [text, id] :
         { std::pair { &confimpass, "signup_input_confirm_pass" }, std::pair { &pass, "signup_input_pass" },
           std::pair { &email, "signup_input_email" }, std::pair { &fname, "signup_input_username" } })
    {
        if (text->empty())
        {
            Screen().SetSignUpNotice(id);
        }
    }
    Screen().CheckSignUpNotifyStatus();
}

engine::Routine<> UIManager::RegisterUser(std::string fname, std::string email, std::string pass)
{
    const ActionOutcome outcome =
        co_await AccountClient::RegUser(std::move(fname), std::move(email), std::move(pass));
    if (outcome.judgement == ReplyJudgement::Success)
    {
        Screen().ShowAccountCreated();
    }
    else if (outcome.judgement == ReplyJudgement::Refused)
    {
        Screen().SetSignUpNotice("signup_email_exist");
        Screen().CheckSignUpNotifyStatus();
    }
}

// --- Password reset

engine::Routine<> UIManager::ForgetPass(std::string email)
{
    const ActionOutcome outcome = co_await AccountClient::ForgetPWD(std::move(email));
    if (outcome.judgement == ReplyJudgement::Success)
    {
        Screen().SuccessPassSet();
    }
    else if (outcome.judgement == ReplyJudgement::Refused)
    {
        Screen().SetForgetPassNotice("forget_send_error");
        Invoke([this] { DeleteMsg(); }, MenuCtrl::kResetSeconds);
    }
}

void UIManager::DeleteMsg()
{
    Screen().DeleteForgetPassNotifyMsg();
}

// --- Synchronisation

engine::Routine<> UIManager::GetProgress(std::string email)
{
    const ProgressOutcome outcome = co_await AccountClient::GetProgress(std::move(email));
    if (outcome.IsLost())
    {
        Screen().ShowStoredAccountError("connection_problem");
        SetLoadingPanel(false);
        co_return;
    }
    TakeServerProgress(outcome.info);
    if (GB::G_Profiles.empty())
    {
        TakeFirstSignInProfiles();
    }
    SyncProfiles();
}

void UIManager::TakeServerProgress(const ServerProgress& progress)
{
    GB::G_curPirateChapter = progress.pirate_chapter;
    GB::G_curPirateLesson = progress.pirate_lesson;
    GB::G_curRoyauteChapter = progress.royaute_chapter;
    GB::G_curRoyauteLesson = progress.royaute_lesson;
    GB::G_curAnimalsChapter = progress.animals_chapter;
    GB::G_curAnimalsLesson = progress.animals_lesson;
}

void UIManager::TakeFirstSignInProfiles()
{
    engine::PreferenceStore& prefs = GB::Prefs();
    const Profile first(Profile_Character::Mermaid, 0,
                        prefs.GetText(GB::G_fname, "") + " " + prefs.GetText(GB::G_lastname, ""), true,
                        GB::G_curPirateChapter, GB::G_curPirateLesson, GB::G_curRoyauteChapter,
                        GB::G_curRoyauteLesson, GB::G_curAnimalsChapter, GB::G_curAnimalsLesson);
    GB::G_Profiles.push_back(first);
    GB::SaveProfile(first);
    for (int32_t slot = 1; slot < GB::G_Profile_Count; ++slot)
    {
        const Profile local = GB::GetProfileData(static_cast<Profile_Character>(slot));
        if (local.isAdded)
        {
            // Its keys stay until the server has confirmed the upload (ProfileUploads): removed
            // before, a failed upload would lose the profile.
            GB::G_Profiles.push_back(local);
            m_slotsTakenFromLocal.push_back(local.profile_char);
        }
    }
}

void UIManager::SyncProfiles()
{
    // The bare count and the "--" line are what the log has always shown here.
    engine::Log::Info(std::to_string(GB::G_Profiles.size()));
    if (GB::G_Profiles.size() > 1)
    {
        StartRoutine(UpdateServerProgress(GB::G_Profiles));
        return;
    }
    const std::string accountEmail = AccountClient::AccountEmail();
    // The account, not its address: the log is no place for it.
    engine::Log::Info(std::string("--") + (accountEmail.empty() ? "no account" : "signed-in account"));
    StartRoutine(GetProfilesFromServer(accountEmail));
}

engine::Routine<> UIManager::UpdateServerProgress(const std::vector<Profile>& profiles)
{
    // A fixed log line: spelled as the log has always had it, which its readers match.
    engine::Log::Info("profile Count : " + std::to_string(profiles.size()));
    while (idx >= 0 && static_cast<size_t>(idx) < profiles.size())
    {
        UpdateAddProgress(profiles[static_cast<size_t>(idx)]);
        // A fixed log line: spelled as the log has always had it, which its readers match.
        engine::Log::Info("ddd");
        co_await engine::WaitForSeconds(kUploadSpacingSeconds);
        ++idx;
    }
    OpenSceneAfterLogin();
}

void UIManager::UpdateAddProgress(Profile profile)
{
    const bool fromLocal =
        std::ranges::find(m_slotsTakenFromLocal, profile.profile_char) != m_slotsTakenFromLocal.end();
    ProfileUploads::Instance().Upload(std::move(profile), fromLocal ? ProfileUploads::LocalCopy::Kept
                                                                    : ProfileUploads::LocalCopy::None);
}

engine::Routine<> UIManager::GetProfilesFromServer(std::string email)
{
    const ProfileListOutcome outcome = co_await AccountClient::GetProfiles(std::move(email));
    if (outcome.IsLost())
    {
        // Left behind the overlay, the user would wait for nothing: the screen comes back with the
        // notice that a sign-in meets when the progress cannot be had, and the way to retry or
        // sign out.
        Screen().ShowStoredAccountError("connection_problem");
        SetLoadingPanel(false);
        co_return;
    }
    TakeProfiles(outcome);
}

void UIManager::ParsingProfiles(const std::string& reply)
{
    ProfileListOutcome read;
    // Read whole before the list is replaced: a bad element must not leave half a list behind.
    read.info = AccountClient::ReadProfileList(reply, &read.listed);
    TakeProfiles(read);
}

void UIManager::TakeProfiles(const ProfileListOutcome& list)
{
    // A fixed log line: the bare count of listed profiles, as the log has always had it.
    engine::Log::Info(std::to_string(list.listed));
    GB::G_Profiles = list.info;
    OpenSceneAfterLogin();
}

void UIManager::OpenSceneAfterLogin()
{
    if (!GB::LoadSceneAfterLogin())
    {
        // Signed in, but the menu cannot open: the screen comes back with a way on.
        SetLoadingPanel(false);
        Screen().ShowStoredAccountError("scene_open_failed");
    }
}

// --- Helpers

MenuCtrl& UIManager::Screen() const
{
    MenuCtrl* menu = m_MenuCtrl.Get();
    if (menu == nullptr)
    {
        throw std::logic_error("UIManager: no MenuCtrl on its object");
    }
    return *menu;
}

void UIManager::SetLoadingPanel(bool shown) const
{
    SetShown(loadingPanel, shown);
}
