#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <string>

class PanelAccountFlows;

// The account-creation panel: checks the form, reports the first problem found, and sends the
// registration when there is none.
class AccountCreationBehaviour : public engine::Component
{
public:
    // The first failing check chooses the message: "MissingUsername", "MissingEmail",
    // "MissingPassword", "MissmatchedPassword" (exact comparison), "WrongPassword" (5 characters
    // or fewer, counted in UTF-16 units). A form that passes is sent for registration.
    void CreateAccount();
    // "Succes" with the continue button, or "Internal" without it.
    void OnUserCreated(const std::string& creationMessage, bool isCreated);
    void ShowInformation(const std::string& informationCode, bool canGoNext);

    // The first failing check's code; empty when the form is ready for registration.
    std::string FirstProblem() const;

    // --- Laid out by the scene
    engine::Ref<engine::InputField> UsernameField;
    engine::Ref<engine::InputField> EmailField;
    engine::Ref<engine::InputField> PassWordField;
    engine::Ref<engine::InputField> ConfirmationPasswordField;
    engine::Ref<engine::Label> CreateAccount_Validation_PlainText;
    engine::Ref<engine::Object> Informationpanel;
    engine::Ref<engine::Object> ContinueButton;
    engine::Ref<PanelAccountFlows> accountFlows;

    static constexpr size_t kShortestPassword = 6;
};
