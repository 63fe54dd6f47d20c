/*
 * Plays the login scene's registration form and its password reset panel against a scripted
 * server, and pins what each click shows, sends and later empties. The tests fill the fields
 * directly and call the menu's checks by hand. The checks leave their results in flags on the
 * request controller, and the create button acts on those flags. Most waits come in pairs: one
 * frame short of the delay, where the old text must still stand, then the frame that reaches it.
 * Where a reply is due, PlayAnswering first runs up to its visible effect, and the delay is
 * counted from there.
 */
#include "LoginWorld.h"
#include "core/GB.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

// Frames of 1/60 s in two and three seconds: a delayed action scheduled between frames runs in
// the frame that reaches its time, never before.
constexpr int kTwoSeconds = 120;
constexpr int kThreeSeconds = 180;

// GoogleTest builds a new fixture for each test, so every test has its own world, freshly loaded
// scene and cleared flags.
struct Registration : ::testing::Test
{
    LoginWorld world;

    void SetUp() override { world.EnterLogin(); }
    MenuCtrl& Menu() { return world.Menu(); }
    std::string Notice() { return Menu().NotifySignUpMsgText->Text(); }
    // Only sets the texts. No check runs here, so the flags stay as they were and a click on the
    // create button sends nothing until the checks are called.
    void Fill(const std::string& fname, const std::string& email, const std::string& pass,
              const std::string& confirm)
    {
        Menu().SignUpFirstName->SetText(fname);
        Menu().SignUpEmail->SetText(email);
        Menu().SignUpPass->SetText(pass);
        Menu().SignUpConfirmPass->SetText(confirm);
    }
    // Every check passed: the flags let a registration through.
    void FillChecked(const std::string& pass)
    {
        // The same text goes into both password fields, so the confirmation passes whatever its
        // length. A short one such as "Sev7en!" still leaves the length notice on screen.
        Fill("Zoë", "new.kid@example.org", pass, pass);
        Menu().CheckSignUpEmailAddressValid();
        Menu().CheckPasswordValid();
        Menu().CheckConfirmPasswordValid();
    }
};

TEST_F(Registration, AnInvalidEmailDrawsItsNoticeAndBothAreEmptiedTwoSecondsLater)
{
    Menu().SignUpEmail->SetText("kid@example");
    Menu().CheckSignUpEmailAddressValid();
    EXPECT_EQ(Notice(), world.Text("signup_email_invalid"));
    EXPECT_FALSE(world.Requests().isSignUpValidEmailAddress);

    // 119 frames end just before the two seconds are up; the single frame played further down is
    // the 120th, in which the delayed action runs.
    world.World().Play(kTwoSeconds - 1);
    EXPECT_EQ(Notice(), world.Text("signup_email_invalid"));
    EXPECT_EQ(Menu().SignUpEmail->Text(), "kid@example");
    world.World().Play(1);
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(Menu().SignUpEmail->Text(), "");
}

TEST_F(Registration, AValidEmailIsCheckedAndLeavesTheNoticeAlone)
{
    // A text set beforehand shows two things at once: the check does not overwrite the notice, and
    // it schedules no emptying, since the text outlives the 120th frame.
    Menu().NotifySignUpMsgText->SetText("earlier");
    Menu().SignUpEmail->SetText("josé@correo.es");
    Menu().CheckSignUpEmailAddressValid();
    EXPECT_TRUE(world.Requests().isSignUpValidEmailAddress);
    world.World().Play(kTwoSeconds + 1);
    EXPECT_EQ(Notice(), "earlier");
    EXPECT_EQ(Menu().SignUpEmail->Text(), "josé@correo.es");
}

TEST_F(Registration, APasswordOfSevenCharactersOrFewerDrawsTheLengthNotice)
{
    // Length is counted in characters, not bytes. Each "ñ" takes two bytes in UTF-8, so a byte
    // count would take seven of them for 14 and wrongly let them pass.
    const struct
    {
        std::string pass;
        bool notice;
    } cases[] = {
        { "", true },          { "Sev7en!", true },
        { "Eight8!!", false }, { "ñññññññ", true }, // seven characters in fourteen bytes
        { "ññññññññ", false },                      // eight characters
    };
    for (const auto& c : cases)
    {
        // No frame is played inside the loop, so the clock stands still and no timer of an earlier
        // case can empty the notice. It has to be reset by hand.
        Menu().NotifySignUpMsgText->SetText("");
        Menu().SignUpPass->SetText(c.pass);
        Menu().CheckPasswordValid();
        EXPECT_EQ(Notice(), c.notice ? world.Text("signup_pass_length_limit") : "") << c.pass;
    }
    EXPECT_FALSE(world.Requests().isSignUpConfirmedPass) << "the length check confirms nothing";
}

TEST_F(Registration, DifferentPasswordsAreBothEmptiedTwoSecondsLater)
{
    // The two differ only in the case of one letter, so the comparison must be exact.
    Menu().SignUpPass->SetText("Secret-one");
    Menu().SignUpConfirmPass->SetText("Secret-One");
    Menu().CheckConfirmPasswordValid();
    EXPECT_EQ(Notice(), world.Text("signup_pass_nomatch"));
    EXPECT_FALSE(world.Requests().isSignUpConfirmedPass);

    world.World().Play(kTwoSeconds - 1);
    EXPECT_EQ(Menu().SignUpPass->Text(), "Secret-one");
    world.World().Play(1);
    EXPECT_EQ(Menu().SignUpPass->Text(), "");
    EXPECT_EQ(Menu().SignUpConfirmPass->Text(), "");
    EXPECT_EQ(Notice(), "");

    // The fields are typed anew because the mismatch emptied both. Equal texts now raise the flag
    // that the mismatch left down.
    Menu().SignUpPass->SetText("Secret-one");
    Menu().SignUpConfirmPass->SetText("Secret-one");
    Menu().CheckConfirmPasswordValid();
    EXPECT_TRUE(world.Requests().isSignUpConfirmedPass);
}

TEST_F(Registration, EachDelayedActionRunsOnItsOwnSoTheFirstTimerEmptiesALaterNotice)
{
    Menu().SignUpEmail->SetText("not an address");
    Menu().CheckSignUpEmailAddressValid(); // t = 0: empties the notice and the field at 2 s
    // From here the frames count as 60, then 60 + 59 = 119 with the second notice still up, then
    // 120, where the first timer fires although its own notice is long replaced.
    world.World().Play(60);
    Menu().SignUpPass->SetText("short");
    Menu().CheckPasswordValid(); // t = 1: empties the notice at 3 s
    EXPECT_EQ(Notice(), world.Text("signup_pass_length_limit"));

    world.World().Play(59);
    EXPECT_EQ(Notice(), world.Text("signup_pass_length_limit"));
    world.World().Play(1);
    EXPECT_EQ(Notice(), "") << "the first timer empties the second notice early";
    EXPECT_EQ(Menu().SignUpEmail->Text(), "");

    // The second timer was not cancelled by the first.
    Menu().NotifySignUpMsgText->SetText("typed meanwhile");
    // The second check ran at frame 60, so its timer is due at frame 180. These 59 frames lead
    // from 120 to 179, and the one after them reaches it.
    world.World().Play(59);
    EXPECT_EQ(Notice(), "typed meanwhile");
    world.World().Play(1);
    EXPECT_EQ(Notice(), "");
}

TEST_F(Registration, CreateWithMissingInputsNamesTheLastMissingOneAndSendsNothing)
{
    // The notice follows the order of the form: a missing first name wins over a missing address,
    // that over the password, and that over its confirmation. The fifth case lacks both name and
    // address and names the first name.
    const struct
    {
        std::string fname, email, pass, confirm;
        std::string notice;
    } cases[] = {
        { "", "", "", "", "signup_input_username" },
        { "Zoë", "", "", "", "signup_input_email" },
        { "Zoë", "a@b.co", "", "", "signup_input_pass" },
        { "Zoë", "a@b.co", "Secret-one", "", "signup_input_confirm_pass" },
        { "", "", "Secret-one", "Secret-one", "signup_input_username" },
        { "", "a@b.co", "Secret-one", "Secret-one", "signup_input_username" },
    };
    for (const auto& c : cases)
    {
        Fill(c.fname, c.email, c.pass, c.confirm);
        Menu().OnClickSignUpBtn();
        EXPECT_EQ(Notice(), world.Text(c.notice)) << c.notice;
    }
    // All six clicks happened at the same clock time, so 120 frames are enough for whatever they
    // scheduled.
    world.World().Play(kTwoSeconds);
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(world.Server().RequestCount(), 0u);
    // The server counts only what has reached it. The count in flight also catches a request that
    // was started but has not arrived.
    EXPECT_EQ(world.Forms().InFlightCount(), 0u);
}

TEST_F(Registration, CreateWithEveryInputButNoCheckKeepsTheNoticeAndStillEmptiesIt)
{
    // All fields are filled but no check has run, so the flags hold the registration back. The
    // click says nothing about that, yet it still schedules the emptying of the notice.
    Fill("Zoë", "a@b.co", "Secret-one", "Secret-one");
    Menu().NotifySignUpMsgText->SetText("as it was");
    Menu().OnClickSignUpBtn();
    EXPECT_EQ(Notice(), "as it was");
    world.World().Play(kTwoSeconds);
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(world.Forms().InFlightCount(), 0u);
    EXPECT_EQ(world.Server().RequestCount(), 0u);
}

TEST_F(Registration, ASevenCharacterPasswordStillRegistersAndTheBoxShows)
{
    world.Server().SetReply("/Api/regUser", 200, R"({"errcode":0})");
    // The length check only draws its notice. The flags come from the address and confirmation
    // checks, and both passed, so the request goes out.
    FillChecked("Sev7en!");
    EXPECT_EQ(Notice(), world.Text("signup_pass_length_limit"));
    Menu().OnClickSignUpBtn();
    ASSERT_TRUE(world.PlayAnswering([&] { return world.IsShown(Menu().createAccountMsg); }));

    const auto sent = world.RequestsTo("regUser");
    ASSERT_EQ(sent.size(), 1u);
    // The form fills no last name, so "lname" is sent as an empty field rather than left out.
    const engine::FormFields expected {
        { "fname", "Zoë" }, { "lname", "" }, { "email", "new.kid@example.org" }, { "password", "Sev7en!" }
    };
    EXPECT_EQ(sent[0].fields, expected);
    // The 13 bytes are the length of the scripted body {"errcode":0}; another body in SetReply
    // changes this line too.
    EXPECT_TRUE(world.World().Log().Contains("RegisterUser -> Register Success :   errcode 0, 13 bytes"));
    EXPECT_FALSE(world.Prefs().HasKey("Email")) << "registration does not sign in";
    EXPECT_TRUE(world.RequestsTo("login").empty());
}

TEST_F(Registration, ARefusalSaysTheAddressExistsForTwoSeconds)
{
    // The code comes as a JSON string here, not as a number, and must still be read as a refusal.
    world.Server().SetReply("/Api/regUser", 200, R"({"errcode":"2"})");
    FillChecked("Secret-one");
    Menu().OnClickSignUpBtn();
    ASSERT_TRUE(world.PlayAnswering([&] { return Notice() == world.Text("signup_email_exist"); }));
    EXPECT_FALSE(world.IsShown(Menu().createAccountMsg));
    world.World().Play(kTwoSeconds - 1);
    EXPECT_EQ(Notice(), world.Text("signup_email_exist"));
    world.World().Play(1);
    EXPECT_EQ(Notice(), "");
}

TEST_F(Registration, ATransportFailureIsOnlyLogged)
{
    world.UseClosedPort();
    FillChecked("Secret-one");
    Menu().OnClickSignUpBtn();
    // A transport failure changes nothing on screen, so the log line is the only thing to wait
    // for. It is matched letter by letter, in the spelling the app writes.
    ASSERT_TRUE(
        world.PlayAnswering([&] { return world.World().Log().Contains("RegisterUser -> RegisgerError"); }));
    world.World().Play(kTwoSeconds + 1);
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(world.IsShown(Menu().createAccountMsg));
}

// Inherits SetUp, so the login scene is loaded here as well. The reset panel has a notice of its
// own, apart from the one for registration.
struct PasswordReset : Registration
{
    std::string ResetNotice() { return Menu().NotifyForgetpassMsgText->Text(); }
    void Send(const std::string& email)
    {
        // The panel is opened directly, without its button. It has to be active first, or the
        // later checks that it closes or stays open would prove nothing.
        Menu().m_ForgetPassObj->SetActive(true);
        Menu().ForgetPassEmail->SetText(email);
        Menu().OnClickGetNewPassword();
    }
};

TEST_F(PasswordReset, AnAcceptedResetSaysSoAndClosesThePanelThreeSecondsLater)
{
    world.Server().SetReply("/Api/forgetPWD", 200, R"({"errcode":0})");
    Send("not even an address");
    ASSERT_TRUE(world.PlayAnswering([&] { return ResetNotice() == world.Text("forget_send_success"); }));
    ASSERT_EQ(world.RequestsTo("forgetPWD").size(), 1u);
    EXPECT_EQ(world.RequestsTo("forgetPWD")[0].fields,
              (engine::FormFields { { "email", "not even an address" } }))
        << "the text is sent unchecked";
    EXPECT_TRUE(world.World().Log().Contains("ForgetPassword -> Forget Pass Ok: errcode 0, 13 bytes"));

    // The panel closes in frame 180 after the notice appeared: still open at 179, gone one frame
    // later.
    world.World().Play(kThreeSeconds - 1);
    EXPECT_TRUE(world.IsShown(Menu().m_ForgetPassObj));
    world.World().Play(1);
    EXPECT_FALSE(world.IsShown(Menu().m_ForgetPassObj));
    EXPECT_EQ(ResetNotice(), world.Text("forget_send_success")) << "the success notice is not emptied";
}

TEST_F(PasswordReset, ARefusedResetSaysSoForThreeSecondsAndKeepsThePanel)
{
    world.Server().SetReply("/Api/forgetPWD", 200, R"({"errcode":5})");
    Send("lost@example.org");
    ASSERT_TRUE(world.PlayAnswering([&] { return ResetNotice() == world.Text("forget_send_error"); }));
    world.World().Play(kThreeSeconds - 1);
    EXPECT_EQ(ResetNotice(), world.Text("forget_send_error"));
    world.World().Play(1);
    // The refusal is the reverse of the success: here the notice is emptied and the panel stays,
    // so that the user can try again.
    EXPECT_EQ(ResetNotice(), "");
    EXPECT_TRUE(world.IsShown(Menu().m_ForgetPassObj));
}

TEST_F(PasswordReset, ATransportFailureShowsNothing)
{
    world.Server().SetReply("/Api/forgetPWD", 503, "{}");
    Send("lost@example.org");
    // Nothing on screen tells when this failure has been handled, so the wait is for the request's
    // arrival. The 181 frames after it leave room for the reply and for any delayed action.
    ASSERT_TRUE(world.PlayAnswering([&] { return world.RequestsTo("forgetPWD").size() == 1; }));
    world.World().Play(kThreeSeconds + 1);
    EXPECT_EQ(ResetNotice(), "");
    EXPECT_TRUE(world.IsShown(Menu().m_ForgetPassObj));
}

} // namespace
