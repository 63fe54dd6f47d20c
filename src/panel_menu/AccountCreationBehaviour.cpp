/*
 * Checks the sign-up form, sends it on if it passes, and reports problems and results through one
 * information panel. CreateAccount stops at the first problem, so nothing is registered until
 * FirstProblem returns an empty code.
 */
#include "panel_menu/AccountCreationBehaviour.h"

#include "panel_menu/PanelAccountFlows.h"
#include "panel_menu/PanelText.h"

std::string AccountCreationBehaviour::FirstProblem() const
{
    const std::string password = PanelText::FieldText(PassWordField);
    if (PanelText::FieldText(UsernameField).empty())
    {
        return "MissingUsername";
    }
    if (PanelText::FieldText(EmailField).empty())
    {
        return "MissingEmail";
    }
    if (password.empty())
    {
        return "MissingPassword";
    }
    // Compared before the length is checked, so "abc" against "abd" reports the mismatch, not the
    // short password.
    if (password != PanelText::FieldText(ConfirmationPasswordField))
    {
        return "MissmatchedPassword";
    }
    // Five units fail and six pass.
    if (PanelText::Utf16Length(password) < kShortestPassword)
    {
        return "WrongPassword";
    }
    return {};
}

void AccountCreationBehaviour::CreateAccount()
{
    if (const std::string problem = FirstProblem(); !problem.empty())
    {
        ShowInformation(problem, false);
        return;
    }
    if (PanelAccountFlows* flows = accountFlows.Get())
    {
        flows->Register(PanelText::FieldText(UsernameField), PanelText::FieldText(EmailField),
                        PanelText::FieldText(PassWordField));
    }
}

// The message argument is ignored; only the flag chooses the text.
void AccountCreationBehaviour::OnUserCreated(const std::string&, bool isCreated)
{
    if (isCreated)
    {
        ShowInformation("Succes", true);
    }
    else
    {
        ShowInformation("Internal", false);
    }
}

void AccountCreationBehaviour::ShowInformation(const std::string& informationCode, bool canGoNext)
{
    // The code becomes a suffix, such as "_MissingEmail". Text and button are set before the panel
    // is shown.
    PanelText::FillWithSuffix(CreateAccount_Validation_PlainText, "_" + informationCode);
    PanelText::SetShown(ContinueButton, canGoNext);
    PanelText::SetShown(Informationpanel, true);
}
