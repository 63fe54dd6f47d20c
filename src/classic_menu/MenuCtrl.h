#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIManager;

// The login scene's screen side: the sign-in, registration and password-reset forms, their
// notices, the error and account-created boxes, the first-run language screen. It checks what the
// user typed and hands the requests to its UIManager, which sits on the same object.
//
// Notices are texts by id in the interface language. A sign-up notice is emptied 2 s after it is
// set; the login notice only through CheckLoginNotifyStatus. Every delayed action is scheduled on
// its own: none cancels an earlier one, so two notices set within 2 s are both emptied by the
// first timer.
class MenuCtrl : public engine::Component
{
public:
    // --- Bound to the sign-in form
    // Signs in with the two fields when both hold text; otherwise nothing.
    void LoginBtn();
    // Raises the overlay; signs in again at once with a stored Apple e-mail, else asks the Sign in
    // with Apple service. Without a service the overlay comes down and a warning is logged.
    void LoginApple();
    // Raise the overlay and start nothing: no sign-in exists behind these buttons.
    void LoginFacebook();
    void LoginGoogle();
    // Empties the login notice 2 s later.
    void CheckLoginNotifyStatus();

    // --- Bound to the registration panel
    // Hands the four field texts to UIManager::SignUpUser.
    void OnClickSignUpBtn();
    // A registration e-mail that fails the pattern: "signup_email_invalid", the field emptied 2 s
    // later; else the e-mail counts as checked.
    void CheckSignUpEmailAddressValid();
    // A registration password of 7 characters or fewer draws "signup_pass_length_limit"; it does
    // not block registration.
    void CheckPasswordValid();
    // Differing passwords: "signup_pass_nomatch", both fields emptied 2 s later; else confirmed.
    void CheckConfirmPasswordValid();
    // Hides the registration panel.
    void SignUpBack();

    // --- Bound to the password-reset panel
    // Sends the reset for the field's text, unchecked.
    void OnClickGetNewPassword();

    // --- Called from code
    // Empties the sign-up notice 2 s later, when there is a sign-up notice label.
    void CheckSignUpNotifyStatus();
    // The reset was accepted: "forget_send_success", the panel hidden 3 s later.
    void SuccessPassSet();
    // The social sign-in: from here on the account keys are named by `email` itself
    // (GB::G_Email), then "socialLogin" is sent and its reply handed to ParseLoginData.
    engine::Routine<> LoginSocial(std::string name, std::string email);

    // --- Notices and the error box, shared with UIManager. Each throws when the label or the id
    // is missing (the engine logs it and the step ends there).
    // Sets the login notice to the text of `id`.
    void SetLoginNotice(std::string_view id);
    // Sets the login notice to the text of `id` and shows the error box.
    void ShowLoginError(std::string_view id);
    // As ShowLoginError, with the box's retry and sign-out buttons: a stored account that signs in
    // by itself at every start must never leave the user without a way on.
    void ShowStoredAccountError(std::string_view id);
    // Sets the sign-up notice to the text of `id`; emptying it is the caller's (CheckSignUpNotifyStatus).
    void SetSignUpNotice(std::string_view id);
    // Sets the password-reset notice to the text of `id`.
    void SetForgetPassNotice(std::string_view id);

    // Empties the sign-in e-mail and password fields.
    void EmptySignInFields();
    // Shows the box that says the account was created.
    void ShowAccountCreated();

    // --- The delayed actions
    // Empties the login notice.
    void DeleteNotifyMsg();
    // Empties the sign-up notice.
    void DeleteSignUpNotifyMsg();
    // Empties the password-reset notice.
    void DeleteForgetPassNotifyMsg();
    // Empties the registration e-mail field.
    void EmailAddressInit();
    // Empties both registration password fields.
    void PasswordInit();
    // Hides the password-reset panel.
    void DisableForgetPass();

    // --- Laid out by the scene
    engine::Ref<UIManager> uiManager;
    engine::Ref<engine::InputField> LoginEmailInput;
    engine::Ref<engine::InputField> LoginPassIput;
    engine::Ref<engine::InputField> SignUpFirstName;
    engine::Ref<engine::InputField> SignUpEmail;
    engine::Ref<engine::InputField> SignUpPass;
    engine::Ref<engine::InputField> SignUpConfirmPass;
    engine::Ref<engine::InputField> ForgetPassEmail;
    engine::Ref<engine::Label> NotifyLoginMsgText;
    engine::Ref<engine::Label> NotifySignUpMsgText;
    engine::Ref<engine::Label> NotifyForgetpassMsgText;
    engine::Ref<engine::Object> LoginErrorMsg;
    // The error box's retry and sign-out buttons, shown by ShowStoredAccountError only.
    engine::Ref<engine::Object> RetryBtnObj;
    engine::Ref<engine::Object> SignOutBtnObj;
    engine::Ref<engine::Object> createAccountMsg;
    engine::Ref<engine::Object> m_SignUpObj;
    engine::Ref<engine::Object> m_ForgetPassObj;
    engine::Ref<engine::Object> m_LangSelect;
    // "LangSelectCount" as read when the scene started.
    int32_t langSelect_count { 0 };

    // Seconds before each delayed action.
    static constexpr double kNoticeSeconds = 2;
    static constexpr double kResetSeconds = 3;

protected:
    // XR off, the automatic sign-in with a stored account, boxes hidden, the language screen on the
    // first start after installation only.
    void Start() override;
    // Lets the Sign in with Apple service deliver its results.
    void Update() override;

private:
    UIManager& Requests() const;
    // Through UIManager, which owns the overlay; nothing without one.
    void SetLoadingPanel(bool shown) const;
    void OnAppleCredential(const std::string& userId, const std::string& familyName,
                           const std::string& email);
};
