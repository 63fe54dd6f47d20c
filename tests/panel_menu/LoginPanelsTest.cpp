/*
 * Drives the login and account creation panels by pressing buttons and filling fields, then
 * compares what they show with the language table. Every test builds its own LoginWorld, which has
 * already entered the menu and passed the splash when the test body starts. A form checks its
 * fields first and only then sends a request to GB::G_BasicURL. The tests point that address at a
 * loopback server or at a port where nothing listens, then play frames until the answer shows. The
 * later tests follow the account state in PanelProfiles, which is process-wide like the panel
 * stack.
 */
#include "../classic_menu/GateAnswer.h"
#include "PanelWorld.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/AccountCreationBehaviour.h"
#include "panel_menu/LoginScreenBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using paneltest::PanelWorld;

// Ends with a slash, so a panel's name is appended directly.
const std::string kLogin = "Canvas/PanelMenu/LoginScreen/";

// Reads the table at the moment of the call, so expected texts follow the language the panels are
// using and no wording is fixed here.
std::string Text(const std::string& id)
{
    return LanguageSelector::Instance().GetText(id);
}

struct LoginWorld
{
    PanelWorld panel;
    // Initialised from panel, so it has to stay declared after it: members are built in the order
    // of their declaration.
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();

    // Looks the component up again on each call and dereferences it unchecked. It also serves
    // while another panel is current, as the tests that call ShowInformation or ThirdAppLoginCatch
    // directly rely on.
    LoginScreenBehaviour& Login()
    {
        return *panel.At(kLogin + "LoginPanel").GetComponent<LoginScreenBehaviour>();
    }
    AccountCreationBehaviour& Creation()
    {
        return *panel.At(kLogin + "CreateAccount").GetComponent<AccountCreationBehaviour>();
    }
    void Type(const engine::Ref<engine::InputField>& field, const std::string& text) { field->SetText(text); }
    std::string InfoText() { return Login().InternalLogin_Info_PlainText->Text(); }
    std::string InfoTitle() { return Login().InternalLogin_Info_TitleText->Text(); }
    // Asks the whole hierarchy, so it is false when a parent panel is hidden. The Continue checks
    // read the button's own flag instead and don't depend on whether its panel is showing.
    bool InfoShown() { return Login().internalInfoPanel->IsActiveInHierarchy(); }
    bool LoginContinueShown() { return Login().ContinueButton->IsActiveSelf(); }
    std::string CreationText() { return Creation().CreateAccount_Validation_PlainText->Text(); }
    bool CreationInfoShown() { return Creation().Informationpanel->IsActiveInHierarchy(); }
    bool CreationContinueShown() { return Creation().ContinueButton->IsActiveSelf(); }
};

// The email is checked before the password: with both empty only MissingEmail is reported. A
// single space counts as an email, so the " " case gets past that check and stops at
// MissingPassword.
TEST(LoginPanelsTest, TheInternalLoginReportsTheFirstMissingFieldOnly)
{
    struct Case
    {
        std::string email, password, code;
    };
    // Spaces are content.
    for (const Case& c : { Case { "", "", "MissingEmail" }, Case { "", "secret", "MissingEmail" },
                           Case { " ", "", "MissingPassword" } })
    {
        // A new world for each case, so an information panel opened by the case before can't
        // satisfy InfoShown.
        LoginWorld login;
        login.panel.Press(kLogin + "LoginPanel/SignInButton");
        ASSERT_EQ(login.panel.CurrentPanel(), "InternalLoginScreen");
        login.Type(login.Login().EmailField, c.email);
        login.Type(login.Login().PassWordField, c.password);
        login.panel.Press(kLogin + "InternalLoginScreen/Card/SignInButton");
        EXPECT_EQ(login.InfoText(), Text("InternalLogin_Info_PlainText_" + c.code)) << c.code;
        // Guards the comparison above: if the lookup handed back an unknown id unchanged, both
        // sides would be equal with no text in the table.
        EXPECT_NE(login.InfoText(), "InternalLogin_Info_PlainText_" + c.code) << "the table lacks the text";
        EXPECT_EQ(login.InfoTitle(), Text("InternalLogin_Info_TitleText_Fail"));
        EXPECT_TRUE(login.InfoShown());
        EXPECT_FALSE(login.LoginContinueShown());
        EXPECT_EQ(login.panel.CurrentPanel(), "InternalLoginScreen");
        EXPECT_FALSE(login.panel.IsShown("Canvas/PanelMenu/LoadScreen")) << "nothing was sent";
    }
}

// Moving on takes both the SKIPPED_LOGIN code and a true flag. The code with false is shown as a
// failure, and another code with true only offers the Continue button.
TEST(LoginPanelsTest, OnlyACompletedSkipMovesOnToTheThemes)
{
    LoginWorld login;
    // Called while the login panel is current: ShowInformation itself brings up the internal login
    // screen that carries the text.
    login.Login().ShowInformation("SKIPPED_LOGIN", false);
    EXPECT_EQ(login.panel.CurrentPanel(), "InternalLoginScreen");
    EXPECT_EQ(login.InfoText(), Text("InternalLogin_Info_PlainText_SKIPPED_LOGIN"));
    EXPECT_EQ(login.InfoTitle(), Text("InternalLogin_Info_TitleText_Fail"));
    EXPECT_FALSE(login.LoginContinueShown());

    login.Login().ShowInformation("Succes", true);
    EXPECT_EQ(login.InfoTitle(), Text("InternalLogin_Info_TitleText_Succes"));
    EXPECT_TRUE(login.LoginContinueShown());

    login.Login().ShowInformation("SKIPPED_LOGIN", true);
    EXPECT_EQ(login.panel.CurrentPanel(), "ThemeSelectionScreen");
}

TEST(LoginPanelsTest, AccountCreationChecksItsFormInOrder)
{
    struct Case
    {
        std::string name, email, password, confirmation, code;
    };
    // Each row passes the checks before its own and fails the next one. "abcde" typed twice
    // matches but is five long, so the length is judged before the confirmation. "abcdef" is long
    // enough, and its confirmation differs only in the case of the last letter, which is already a
    // mismatch.
    const Case cases[] = {
        { "", "", "", "", "MissingUsername" },
        { "Ana", "", "", "", "MissingEmail" },
        { "Ana", "ana@example.org", "", "", "MissingPassword" },
        { "Ana", "ana@example.org", "abcde", "abcde", "WrongPassword" },
        { "Ana", "ana@example.org", "abcdef", "abcdeF", "MissmatchedPassword" },
        // Five characters, six UTF-16 units: long enough.
        { "Ana", "ana@example.org", "abcd\xF0\x9F\x90\xB1", "abcd", "MissmatchedPassword" },
    };
    for (const Case& c : cases)
    {
        LoginWorld login;
        login.panel.Press(kLogin + "LoginPanel/CreateButton");
        ASSERT_EQ(login.panel.CurrentPanel(), "CreateAccount");
        login.Type(login.Creation().UsernameField, c.name);
        login.Type(login.Creation().EmailField, c.email);
        login.Type(login.Creation().PassWordField, c.password);
        login.Type(login.Creation().ConfirmationPasswordField, c.confirmation);
        login.panel.Press(kLogin + "CreateAccount/Card/CreateButton");
        EXPECT_EQ(login.CreationText(), Text("CreateAccount_Validation_PlainText_" + c.code)) << c.code;
        EXPECT_NE(login.CreationText(), "CreateAccount_Validation_PlainText_" + c.code)
            << "no text for " << c.code;
        EXPECT_TRUE(login.CreationInfoShown());
        EXPECT_FALSE(login.CreationContinueShown());
    }
}

// The two failures need different texts: Refused when the server answered no, Connection when no
// answer came at all.
TEST(LoginPanelsTest, ASignInTheServerRefusesOrNeverGetsSaysWhyAndStaysOnTheForm)
{
    struct Case
    {
        const char* code;
        bool serverUp;
    };
    for (const Case& c : { Case { "Refused", true }, Case { "Connection", false } })
    {
        LoginWorld login;
        // Declared outside the branch so that the server lives until the end of the case. It must
        // still be listening while PlayUntil runs the frames that carry the request.
        std::unique_ptr<engine::testing::LoopbackServer> server;
        if (c.serverUp)
        {
            server = engine::testing::LoopbackServer::StartHttp().Value();
            // The status is 200, so the refusal can be read only from the errcode in the body. The
            // path is the base address's "/Api/" followed by "login".
            server->SetReply("/Api/login", 200, R"({"errcode":2,"errmsg":"wrong password"})");
            GB::G_BasicURL = server->BaseUrl() + "/Api/";
        }
        else
        {
            // Nothing listens there.
            GB::G_BasicURL = "http://127.0.0.1:9/Api/";
        }
        login.panel.Press(kLogin + "LoginPanel/SignInButton");
        login.Type(login.Login().EmailField, "ana@example.org");
        login.Type(login.Login().PassWordField, "not-her-password");
        login.panel.Press(kLogin + "InternalLoginScreen/Card/SignInButton");
        // The answer arrives in a later frame, so frames are played until the panel opens.
        // Stopping here on a timeout keeps the checks below from reading a form that was never
        // answered.
        ASSERT_TRUE(login.panel.PlayUntil([&] { return login.InfoShown(); })) << c.code;
        EXPECT_EQ(login.InfoText(), Text(std::string("InternalLogin_Info_PlainText_") + c.code)) << c.code;
        EXPECT_FALSE(login.LoginContinueShown()) << c.code;
        EXPECT_EQ(login.panel.CurrentPanel(), "InternalLoginScreen") << c.code;
        EXPECT_FALSE(PanelProfiles::IsOpen()) << c.code;
        // The loading overlay has to go on the failure paths too, or it would stay over the form.
        EXPECT_FALSE(login.panel.IsShown("Canvas/PanelMenu/LoadScreen")) << c.code;
    }
}

TEST(LoginPanelsTest, ACompleteFormShowsNothingUntilTheServerAnswers)
{
    LoginWorld login;
    // Nothing listens there: the request fails at once with a transport error.
    GB::G_BasicURL = "http://127.0.0.1:9/Api/";
    login.panel.Press(kLogin + "LoginPanel/CreateButton");
    login.Type(login.Creation().UsernameField, "Ana");
    login.Type(login.Creation().EmailField, "ana@example.org");
    // Six characters, one of them outside the basic plane counted as two units.
    login.Type(login.Creation().PassWordField, "abcd\xF0\x9F\x90\xB1");
    login.Type(login.Creation().ConfirmationPasswordField, "abcd\xF0\x9F\x90\xB1");
    // Called directly and not through the button, so the next two checks see the state right after
    // the call, before this test plays a frame: overlay up, no message yet.
    login.Creation().CreateAccount();
    EXPECT_FALSE(login.CreationInfoShown());
    EXPECT_TRUE(login.panel.IsShown("Canvas/PanelMenu/LoadScreen"));
    ASSERT_TRUE(login.panel.PlayUntil([&] { return login.CreationInfoShown(); }));
    EXPECT_EQ(login.CreationText(), Text("CreateAccount_Validation_PlainText_Connection"));
    EXPECT_FALSE(login.CreationContinueShown());
    EXPECT_FALSE(login.panel.IsShown("Canvas/PanelMenu/LoadScreen"));
}

TEST(LoginPanelsTest, ACreatedUserIsToldSoAndAFailureSaysInternal)
{
    LoginWorld login;
    // The server's own words are not shown to the user: a failure always gets the table's Internal
    // text, whatever message comes with it.
    login.Creation().OnUserCreated("anything the server said", false);
    EXPECT_EQ(login.CreationText(), Text("CreateAccount_Validation_PlainText_Internal"));
    EXPECT_NE(login.CreationText(), "anything the server said");
    EXPECT_FALSE(login.CreationContinueShown());
    login.Creation().OnUserCreated("", true);
    EXPECT_EQ(login.CreationText(), Text("CreateAccount_Validation_PlainText_Succes"));
    EXPECT_TRUE(login.CreationContinueShown());
}

TEST(LoginPanelsTest, AThirdAppOutcomeIsLoggedAndShowsTheLoginObject)
{
    LoginWorld login;
    // Leaving the login panel first makes its object inactive, so finding it active later proves
    // that ThirdAppLoginCatch turned it on.
    login.menu.SwitchToCreateAccountPanel();
    ASSERT_FALSE(login.Login().GetObject().IsActiveSelf());
    login.Login().ThirdAppLoginCatch("signed in elsewhere", true);
    EXPECT_TRUE(login.panel.World().Log().Contains(engine::Severity::Warning, "signed in elsewhere :: True"));
    EXPECT_TRUE(login.Login().GetObject().IsActiveSelf());
    // The object was inactive before this call and active before the next one, yet the flag reads
    // false here and true there. In both it is the opposite of the reported outcome.
    EXPECT_FALSE(login.Login().WasDisableBeforeCall());
    EXPECT_TRUE(login.Login().IsLoggedFromThirdApp());
    login.Login().ThirdAppLoginCatch("no", false);
    EXPECT_TRUE(login.panel.World().Log().Contains(engine::Severity::Warning, "no :: False"));
    EXPECT_TRUE(login.Login().WasDisableBeforeCall());
    EXPECT_FALSE(login.Login().IsLoggedFromThirdApp());
}

TEST(LoginPanelsTest, TheLoginPanelClosesItsQuestionsEachTimeItIsShown)
{
    LoginWorld login;
    login.panel.Press(kLogin + "LoginPanel/SkipButton");
    EXPECT_TRUE(login.Login().AvoidLoginPanel->IsActiveSelf());
    // Opens the second question beside the one about skipping, so that both are open when the
    // panel is left.
    login.Login().ForgottenPasswordClick();
    login.menu.SwitchToCreateAccountPanel();
    // The switch pushed LoginPanel on the stack, so going back shows it again, and that showing is
    // what closes both questions.
    login.menu.ReturnToPreviousPanel();
    ASSERT_EQ(login.panel.CurrentPanel(), "LoginPanel");
    EXPECT_FALSE(login.Login().AvoidLoginPanel->IsActiveSelf());
    EXPECT_FALSE(login.Login().ForgottenPasswordPanel->IsActiveSelf());
}

// Where the skip leads depends on whether the device account already has a current child. Each
// half has its own block, so the first world is gone before the second is built.
TEST(LoginPanelsTest, PlayingWithoutAnAccountGoesToTheProfilesThenStraightToTheThemes)
{
    {
        LoginWorld login;
        login.panel.Press(kLogin + "LoginPanel/SkipButton");
        login.panel.Press(kLogin + "LoginPanel/AvoidLoginPanel/Card/AvoidLoginConfirm");
        EXPECT_EQ(PanelProfiles::Account(), PanelProfiles::kDeviceAccount);
        // No child yet: the profiles first.
        EXPECT_EQ(login.panel.CurrentPanel(), "ProfilSelection");
        EXPECT_FALSE(login.panel.IsShown("Canvas/PanelMenu/LoadScreen"));
    }
    {
        LoginWorld login;
        login.panel.OpenAccountWithProfile();
        // Signs out but keeps the stored child, so the skip below has to open the account again
        // and find Lea there by itself.
        PanelProfiles::Close();
        login.panel.Press(kLogin + "LoginPanel/SkipButton");
        login.panel.Press(kLogin + "LoginPanel/AvoidLoginPanel/Card/AvoidLoginConfirm");
        // The device account's current child is kept: straight on.
        EXPECT_EQ(login.panel.CurrentPanel(), "ThemeSelectionScreen");
        ASSERT_NE(PanelProfiles::Current(), nullptr);
        EXPECT_EQ(*PanelProfiles::Current()->Name(), "Lea");
    }
}

TEST(LoginPanelsTest, DisconnectSignsOutToTheLoginPanelWithNothingBehindIt)
{
    LoginWorld login;
    login.panel.OpenAccountWithProfile();
    // Walking through two panels leaves entries on the stack, so the final check that it is empty
    // has something to prove.
    login.menu.SwitchToProfilSelectionPanel();
    login.menu.SwitchToThemeSelectionPanel();
    login.panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/DisconnectButton");
    // The door asks the grown-ups' question first; a wrong answer or the cross leaves the child in.
    EXPECT_TRUE(login.panel.IsShown("Canvas/PanelMenu/ParentalGate"));
    EXPECT_EQ(login.panel.CurrentPanel(), "ThemeSelectionScreen");
    // The false asks for a wrong answer's button; the call further down without it gets the right
    // one.
    gatetest::RightAnswer(login.panel.World().GetRuntime(), false).Press();
    login.panel.World().Play(1);
    EXPECT_FALSE(login.panel.IsShown("Canvas/PanelMenu/ParentalGate"));
    EXPECT_TRUE(PanelProfiles::IsOpen());
    login.panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/DisconnectButton");
    login.panel.Press("Canvas/PanelMenu/ParentalGate/Card/CloseButton");
    EXPECT_TRUE(PanelProfiles::IsOpen());
    EXPECT_EQ(login.panel.CurrentPanel(), "ThemeSelectionScreen");

    login.panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/DisconnectButton");
    // Read after the door has been opened again, so this is the question that the right answer
    // below belongs to.
    const std::string question =
        login.panel.LabelAt("Canvas/PanelMenu/ParentalGate/Card/GateQuestionEmptyAtLaunch").Text();
    // The numbers must be spelled out as words, so a single digit anywhere in the question fails.
    EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << question;
    EXPECT_NE(question.find(" plus "), std::string::npos)
        << "the panel's language, English here: " << question;
    gatetest::RightAnswer(login.panel.World().GetRuntime()).Press();
    login.panel.World().Play(1);
    EXPECT_EQ(login.panel.CurrentPanel(), "LoginPanel");
    // With entries left, the back button could lead from the login panel to the signed-out child's
    // screens.
    EXPECT_TRUE(MainMenuBehaviour::previousPanels.empty());
    EXPECT_FALSE(PanelProfiles::IsOpen());
    EXPECT_EQ(PanelProfiles::Current(), nullptr);
}

} // namespace
