#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <string>

class MainMenuBehaviour;
class PanelAccountFlows;

// The login panel and its sub-panels: the choice between creating an account, signing in with
// e-mail and password, and playing without an account (after a confirmation); the
// forgotten-password panel; and the information panel that reports how a sign-in went. Texts by
// id: the label's object name, "_" and the outcome's code.
class LoginScreenBehaviour : public engine::Component
{
public:
    void CreateAccountClick();
    void InternalConnectionClick();
    // Shows the "play without an account?" question.
    void AvoidingLoginClick();
    // The loading overlay, then the device-local account.
    void ConfirmAvoidingLoginClick();
    void ForgottenPasswordClick();
    // Hides the forgotten-password panel and asks for a new password for its e-mail, when given.
    void ForgottenPasswordValidate();
    // "MissingEmail" or "MissingPassword" for an empty field (spaces count as text); otherwise
    // the sign-in is sent.
    void InternalConnexion();
    // "SKIPPED_LOGIN" with canGoNext moves on to the theme panel; any other outcome brings the
    // internal login panel forward with the information panel over it, its continue button shown
    // only when canGoNext.
    void ShowInformation(const std::string& informationCode, bool canGoNext);
    // Logs the outcome of a sign-in through another app and shows this panel.
    void ThirdAppLoginCatch(const std::string& debugMessage, bool isLogged);
    // No sign-in through these services exists.
    void GoogleConnection() {}
    void FacebbokConnection() {}

    bool IsLoggedFromThirdApp() const { return _isLoggedFromThirdApp; }
    bool WasDisableBeforeCall() const { return _wasDisableBeforeCall; }

    // --- Laid out by the scene
    engine::Ref<engine::Object> AvoidLoginPanel;
    engine::Ref<engine::Object> ForgottenPasswordPanel;
    engine::Ref<MainMenuBehaviour> mainPanel;
    engine::Ref<PanelAccountFlows> accountFlows;
    engine::Ref<engine::InputField> emailForNewPassword;
    engine::Ref<engine::InputField> EmailField;
    engine::Ref<engine::InputField> PassWordField;
    engine::Ref<engine::Label> InternalLogin_Info_PlainText;
    engine::Ref<engine::Label> InternalLogin_Info_TitleText;
    engine::Ref<engine::Object> internalInfoPanel;
    engine::Ref<engine::Object> ContinueButton;

protected:
    void Awake() override { _isLoggedFromThirdApp = false; }
    void OnEnable() override;

private:
    bool _isLoggedFromThirdApp { false };
    bool _wasDisableBeforeCall { false };
};
