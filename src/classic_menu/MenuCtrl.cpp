/*
 * Drives the login screen: reads the form fields, makes the quick checks and hands the requests to
 * the UIManager reached through Requests(). A typed or stored e-mail and password go to SignIn,
 * while an Apple credential, stored or just received, goes through LoginSocial, whose reply ends
 * in ParseLoginData. The account in use is shared through GB, where G_Email serves as the name of
 * a preference key. Notices are set at once and emptied later by Invoke timers, so a check that
 * fails schedules its own clean-up.
 */
#include "classic_menu/MenuCtrl.h"

#include "account/AccountClient.h"
#include "classic_menu/LayoutRefs.h"
#include "classic_menu/UIManager.h"
#include "core/GB.h"
#include "localisation/LabelFill.h"
#include "platform/net/AppleSignIn.h"
#include "platform/runtime/Log.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

#include <stdexcept>

namespace {

// The stored Apple credential: literal keys, unlike the account keys named by GB's fields.
constexpr std::string_view kAppleEmailKey = "AppleEmail";
constexpr std::string_view kAppleNameKey = "AppleName";
constexpr std::string_view kLangSelectCountKey = "LangSelectCount";
constexpr size_t kShortestPassword = 8;

// Counts UTF-8 characters, not bytes: "é" is stored as C3 A9, where C3 counts and A9 (masked to
// 80) does not, giving 1.
size_t CharacterCount(std::string_view text)
{
    size_t count = 0;
    for (char byte : text)
    {
        // Every byte but a UTF-8 continuation byte begins a character.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Turns an unset reference into a logic_error naming the cause, so callers can use the result
// without a null check.
engine::InputField& FieldOf(const engine::Ref<engine::InputField>& field)
{
    engine::InputField* target = field.Get();
    if (target == nullptr)
    {
        throw std::logic_error("MenuCtrl: an input field of the layout is not set");
    }
    return *target;
}

std::string TextOf(const engine::Ref<engine::InputField>& field)
{
    return FieldOf(field).Text();
}

// A failed preference write is only logged: the step that made it goes on, and the value is simply
// not kept for the next start.
void Report(const engine::Status& status)
{
    if (!status)
    {
        engine::Log::Error(status.Error());
    }
}

} // namespace

void MenuCtrl::Start()
{
    GB::StopXR();

    engine::PreferenceStore& prefs = GB::Prefs();
    // The content of G_Email is the key, and the e-mail is the text stored under it. A key that
    // holds an empty text counts as no stored account.
    if (prefs.HasKey(GB::G_Email) && !prefs.GetText(GB::G_Email, "").empty())
    {
        FieldOf(LoginEmailInput).SetText(prefs.GetText(GB::G_Email, ""));
        // A sealed password that cannot be read would be posted empty: the user signs in by hand.
        if (engine::Result<std::string> pass = GB::Credentials().Read(GB::G_Password))
        {
            FieldOf(LoginPassIput).SetText(pass.Value());
            // The fields are filled first and read back here, so the request carries exactly what
            // the screen shows.
            Requests().SignIn(TextOf(LoginEmailInput), TextOf(LoginPassIput));
        }
        else
        {
            engine::Log::Warning("No automatic sign-in: " + pass.Error());
        }
    }

    SetShown(LoginErrorMsg, false);
    SetShown(createAccountMsg, false);

    langSelect_count = prefs.GetInt(kLangSelectCountKey, 0);
    // The first start reads 0, shows the language screen and stores 1; the second reads 1 and
    // keeps it hidden.
    SetShown(m_LangSelect, langSelect_count <= 0);
    Report(prefs.SetInt(kLangSelectCountKey, langSelect_count + 1));
}

void MenuCtrl::Update()
{
    // The service is optional, so a platform without one skips this on every frame.
    if (GB::AppleSignInService)
    {
        GB::AppleSignInService->Update();
    }
}

// --- Sign-in

void MenuCtrl::LoginBtn()
{
    const std::string email = TextOf(LoginEmailInput);
    const std::string pass = TextOf(LoginPassIput);
    if (!email.empty() && !pass.empty())
    {
        Requests().SignIn(email, pass);
    }
}

void MenuCtrl::LoginApple()
{
    SetLoadingPanel(true);
    engine::PreferenceStore& prefs = GB::Prefs();
    // Once an e-mail has been kept, the service is not asked again; a missing name is sent as an
    // empty text.
    if (prefs.HasKey(kAppleEmailKey))
    {
        StartRoutine(LoginSocial(prefs.GetText(kAppleNameKey, ""), prefs.GetText(kAppleEmailKey, "")));
        return;
    }
    if (!GB::AppleSignInService)
    {
        // The desktop has no Sign in with Apple: nothing would ever take the overlay down.
        SetLoadingPanel(false);
        engine::Log::Warning("Sign in with Apple is not supported on this platform");
        return;
    }
    // The service outlives the scene; its answer may come after this component is gone.
    engine::Ref<MenuCtrl> self = SelfRef<MenuCtrl>();
    // Both callbacks hold a Ref instead of `this`: Get() gives null once the component is
    // destroyed, and the late answer is then dropped.
    GB::AppleSignInService->LoginWithAppleId(
        [self](const engine::AppleSignInService::Credential& credential) {
            if (MenuCtrl* menu = self.Get())
            {
                menu->OnAppleCredential(credential.userId, credential.familyName, credential.email);
            }
        },
        [self](const std::string& error) {
            if (MenuCtrl* menu = self.Get())
            {
                menu->SetLoadingPanel(false);
                engine::Log::Warning("Sign in with Apple failed " + error);
            }
        });
}

// Keeps the credential under the keys that LoginApple looks up first, then signs in with it. The
// next press therefore takes the stored branch.
void MenuCtrl::OnAppleCredential(const std::string& userId, const std::string& familyName,
                                 const std::string& email)
{
    engine::PreferenceStore& prefs = GB::Prefs();
    Report(prefs.SetText(GB::AppleUserIdKey, userId));
    // A fixed log line: spelled as the log has always had it, which its readers match; whether a
    // name came, not the name.
    engine::Log::Info(std::string("1111 : ") + (familyName.empty() ? "none" : "given"));
    GB::G_AppleName = familyName;
    GB::G_AppleEmail = email;
    Report(prefs.SetText(kAppleEmailKey, email));
    Report(prefs.SetText(kAppleNameKey, familyName));
    StartRoutine(LoginSocial(familyName, email));
}

// Both texts are taken by value because the routine is suspended at co_await, when the caller's
// temporaries are already gone.
engine::Routine<> MenuCtrl::LoginSocial(std::string name, std::string email)
{
    GB::G_Email = email;
    const SignInOutcome outcome = co_await AccountClient::SocialLogin(name, email);
    // No reply came, so there is nothing to parse: the overlay raised by LoginApple is taken down
    // here and the sign-in is not marked as social.
    if (outcome.IsLost())
    {
        SetLoadingPanel(false);
        ShowLoginError("internet_connection_check");
        co_return;
    }
    // Set before the reply is handed over, so that ParseLoginData already runs with the sign-in
    // marked as social.
    GB::isSocialLogin = true;
    Requests().ParseLoginData(outcome);
}

void MenuCtrl::LoginFacebook()
{
    SetLoadingPanel(true);
}

void MenuCtrl::LoginGoogle()
{
    SetLoadingPanel(true);
}

void MenuCtrl::CheckLoginNotifyStatus()
{
    Invoke([this] { DeleteNotifyMsg(); }, kNoticeSeconds);
}

// --- Registration

void MenuCtrl::OnClickSignUpBtn()
{
    Requests().SignUpUser(TextOf(SignUpFirstName), TextOf(SignUpEmail), TextOf(SignUpPass),
                          TextOf(SignUpConfirmPass));
}

void MenuCtrl::CheckSignUpEmailAddressValid()
{
    if (!UIManager::IsValidEmail(TextOf(SignUpEmail)))
    {
        SetSignUpNotice("signup_email_invalid");
        // The field and the notice are emptied by separate timers of the same length, so the
        // faulty address stays readable as long as the message about it.
        Invoke([this] { EmailAddressInit(); }, kNoticeSeconds);
        CheckSignUpNotifyStatus();
        return;
    }
    Requests().isSignUpValidEmailAddress = true;
}

void MenuCtrl::CheckPasswordValid()
{
    // Seven characters draw the notice and eight do not; accented letters count once, whatever
    // their byte length.
    if (CharacterCount(TextOf(SignUpPass)) < kShortestPassword)
    {
        SetSignUpNotice("signup_pass_length_limit");
        CheckSignUpNotifyStatus();
    }
}

void MenuCtrl::CheckConfirmPasswordValid()
{
    // An exact byte comparison, so a difference in case or a trailing space counts as a mismatch.
    if (TextOf(SignUpPass) != TextOf(SignUpConfirmPass))
    {
        SetSignUpNotice("signup_pass_nomatch");
        Invoke([this] { PasswordInit(); }, kNoticeSeconds);
        CheckSignUpNotifyStatus();
        return;
    }
    Requests().isSignUpConfirmedPass = true;
}

void MenuCtrl::CheckSignUpNotifyStatus()
{
    // Without a label there is nothing to empty, so no timer is started.
    if (NotifySignUpMsgText)
    {
        Invoke([this] { DeleteSignUpNotifyMsg(); }, kNoticeSeconds);
    }
}

void MenuCtrl::SignUpBack()
{
    SetShown(m_SignUpObj, false);
}

// --- Password reset

void MenuCtrl::OnClickGetNewPassword()
{
    Requests().ForgetPassword(TextOf(ForgetPassEmail));
}

void MenuCtrl::SuccessPassSet()
{
    SetForgetPassNotice("forget_send_success");
    // The panel stays up for kResetSeconds so that the success text can be read before it goes.
    Invoke([this] { DisableForgetPass(); }, kResetSeconds);
}

// --- Notices

void MenuCtrl::SetLoginNotice(std::string_view id)
{
    FillLabel(NotifyLoginMsgText, id);
}

// The notice is filled first: if that throws, the box is not opened with a stale text. The two
// buttons are hidden explicitly because an earlier ShowStoredAccountError may have left them
// showing.
void MenuCtrl::ShowLoginError(std::string_view id)
{
    SetLoginNotice(id);
    SetShown(LoginErrorMsg, true);
    SetShown(RetryBtnObj, false);
    SetShown(SignOutBtnObj, false);
}

void MenuCtrl::ShowStoredAccountError(std::string_view id)
{
    // Must come before the two lines below, since ShowLoginError hides the very buttons they show.
    ShowLoginError(id);
    SetShown(RetryBtnObj, true);
    SetShown(SignOutBtnObj, true);
}

void MenuCtrl::SetSignUpNotice(std::string_view id)
{
    FillLabel(NotifySignUpMsgText, id);
}

void MenuCtrl::SetForgetPassNotice(std::string_view id)
{
    FillLabel(NotifyForgetpassMsgText, id);
}

// --- Delayed actions

void MenuCtrl::DeleteNotifyMsg()
{
    EmptyLabel(NotifyLoginMsgText);
}

void MenuCtrl::DeleteSignUpNotifyMsg()
{
    EmptyLabel(NotifySignUpMsgText);
}

void MenuCtrl::DeleteForgetPassNotifyMsg()
{
    EmptyLabel(NotifyForgetpassMsgText);
}

void MenuCtrl::EmptySignInFields()
{
    EmptyField(LoginEmailInput);
    EmptyField(LoginPassIput);
}

void MenuCtrl::ShowAccountCreated()
{
    SetShown(createAccountMsg, true);
}

void MenuCtrl::EmailAddressInit()
{
    EmptyField(SignUpEmail);
}

// Both fields go together, as a mismatch does not tell which of the two was mistyped.
void MenuCtrl::PasswordInit()
{
    EmptyField(SignUpPass);
    EmptyField(SignUpConfirmPass);
}

void MenuCtrl::DisableForgetPass()
{
    SetShown(m_ForgetPassObj, false);
}

// --- Helpers

UIManager& MenuCtrl::Requests() const
{
    // Requests cannot be sent without the UIManager, so a missing one stops the step with an
    // exception, unlike in SetLoadingPanel.
    UIManager* requests = uiManager.Get();
    if (requests == nullptr)
    {
        throw std::logic_error("MenuCtrl: the layout set no UIManager");
    }
    return *requests;
}

// The overlay is only decoration around a request, so a missing UIManager is passed over quietly.
void MenuCtrl::SetLoadingPanel(bool shown) const
{
    if (UIManager* requests = uiManager.Get())
    {
        requests->SetLoadingPanel(shown);
    }
}
