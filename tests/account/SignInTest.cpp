/*
 * Follows a sign-in from the typed, stored or Apple account to what is sent, stored and shown. The
 * fixture does not load the scene itself: the scene start may already sign in, so each test first
 * sets up the replies and stored values it needs and then calls EnterLogin. A closed gate holds a
 * request at the server, which keeps the app in the middle of a sign-in while the test looks at
 * the overlay and the stores. Failures are told apart by their notice: one text for a refused
 * account, another for a connection or reply that failed.
 */
#include "LoginWorld.h"
#include "core/GB.h"
#include "platform/storage/CredentialStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace accounttest;

constexpr int kTwoSeconds = 120;
// All in lower case, unlike the address typed in the accepted sign-in, so that the stored value
// shows whether it came from the reply or from the field.
const std::string kReplyEmail = "kid@example.org";

struct SignIn : ::testing::Test
{
    LoginWorld world;

    MenuCtrl& Menu() { return world.Menu(); }
    std::string LoginNotice() { return Menu().NotifyLoginMsgText->Text(); }
    bool ErrorShown() { return world.IsShown(Menu().LoginErrorMsg); }
    // Only fills the form; nothing is checked or sent before LoginBtn.
    void Type(const std::string& email, const std::string& pass)
    {
        Menu().LoginEmailInput->SetText(email);
        Menu().LoginPassIput->SetText(pass);
    }
    // Nothing of an account reached the stores.
    void ExpectNothingStored()
    {
        // The names and the address live in the preferences, the password in the credential store,
        // so both have to be looked at. A password that was never stored reads as empty text.
        for (const char* key : { "Email", "FirstName", "LastName" })
        {
            EXPECT_FALSE(world.Prefs().HasKey(key)) << key;
        }
        EXPECT_EQ(GB::Credentials().Get("Password"), "");
    }
};

TEST_F(SignIn, TheButtonNeedsBothFields)
{
    world.EnterLogin();
    for (const auto& [email, pass] :
         { std::pair { "", "pw" }, std::pair { "kid@example.org", "" }, std::pair { "", "" } })
    {
        Type(email, pass);
        Menu().LoginBtn();
    }
    // Two frames give a request started by mistake the time to show itself.
    world.World().Play(2);
    EXPECT_FALSE(world.IsLoading());
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(world.Forms().InFlightCount(), 0u);
    EXPECT_EQ(world.Server().RequestCount(), 0u);
}

TEST_F(SignIn, AnAddressThatFailsThePatternShowsTheErrorWithoutARequest)
{
    world.EnterLogin();
    // The overlay is raised by hand first. Otherwise finding it down would not show that the
    // refused address takes it down.
    world.Requests().loadingPanel->SetActive(true);
    Type("kid@example", "pw");
    Menu().LoginBtn();
    EXPECT_FALSE(world.IsLoading());
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LoginNotice(), world.Text("error_description"));
    EXPECT_EQ(world.Forms().InFlightCount(), 0u);
}

TEST_F(SignIn, AnAcceptedSignInIsStoredAndHandsTheReplysAddressOnWithTheOverlayUp)
{
    world.Server().SetReply("/Api/login", 200, SignInReply(kReplyEmail, "Zoë", "Núñez"));
    // Holding the progress request stops the app right after the sign-in, with the login scene
    // still loaded and the overlay up.
    world.Server().CloseGate("/Api/get_progress");
    world.EnterLogin();
    Type("Kid@Example.org", kTypedPassword);
    // Pressing the button of the canvas also tests that it is wired to the sign-in, which a direct
    // call of LoginBtn would not.
    world.ButtonAt("LoginPanel/LoginButton").Press();
    EXPECT_TRUE(world.IsLoading());
    // The second request is get_progress, which is sent once the login reply has been taken in.
    // The stores are therefore filled when the wait ends.
    ASSERT_TRUE(world.PlayUntil([&] { return world.Server().RequestCount() == 2; }));

    ASSERT_EQ(world.RequestsTo("login").size(), 1u);
    EXPECT_EQ(world.RequestsTo("login")[0].fields,
              (engine::FormFields { { "email", "Kid@Example.org" }, { "password", kTypedPassword } }));
    EXPECT_EQ(world.Prefs().GetText("Email", ""), kReplyEmail);
    EXPECT_EQ(world.Prefs().GetText("FirstName", ""), "Zoë");
    EXPECT_EQ(world.Prefs().GetText("LastName", ""), "Núñez");
    // The password kept is the one in the reply, not the typed one, just as the address sent on is
    // the reply's spelling.
    EXPECT_EQ(GB::Credentials().Get("Password"), kReplyPassword);
    EXPECT_FALSE(GB::isSocialLogin);
    ASSERT_EQ(world.RequestsTo("get_progress").size(), 1u);
    EXPECT_EQ(world.RequestsTo("get_progress")[0].fields, (engine::FormFields { { "email", kReplyEmail } }));
    EXPECT_TRUE(world.IsLoading());
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(world.LinesWithPassword(), std::vector<std::string> {});
}

TEST_F(SignIn, ARefusalShowsTheErrorDescriptionAndStoresNothing)
{
    // The status is 200, so the errcode alone makes this a refusal, and the notice speaks of the
    // account rather than the connection.
    world.Server().SetReply("/Api/login", 200, R"({"errcode":1,"info":{}})");
    world.EnterLogin();
    Type(kReplyEmail, kTypedPassword);
    Menu().LoginBtn();
    ASSERT_TRUE(world.PlayAnswering([&] { return ErrorShown(); }));
    EXPECT_EQ(LoginNotice(), world.Text("error_description"));
    EXPECT_FALSE(world.IsLoading());
    ExpectNothingStored();
    EXPECT_TRUE(world.RequestsTo("get_progress").empty());
}

// Each case makes its own world: one runtime exists at a time.
TEST(SignInTransport, ATransportFailureAsksToCheckTheConnection)
{
    // A port that nobody listens on and a status of 500 must end alike. The body of the 500 says
    // errcode 0, so the status has to count before the body is read.
    for (bool closedPort : { true, false })
    {
        // Declared inside the loop so that it is destroyed before the next round builds its own.
        LoginWorld fresh;
        if (closedPort)
        {
            fresh.UseClosedPort();
        }
        else
        {
            fresh.Server().SetReply("/Api/login", 500, R"({"errcode":0})");
        }
        fresh.EnterLogin();
        fresh.Menu().LoginEmailInput->SetText(kReplyEmail);
        fresh.Menu().LoginPassIput->SetText(kTypedPassword);
        fresh.Menu().LoginBtn();
        ASSERT_TRUE(fresh.PlayAnswering([&] { return fresh.IsShown(fresh.Menu().LoginErrorMsg); }));
        EXPECT_EQ(fresh.Menu().NotifyLoginMsgText->Text(), fresh.Text("internet_connection_check"));
        EXPECT_FALSE(fresh.IsLoading());
        EXPECT_FALSE(fresh.Prefs().HasKey("Email"));
        bool logged = false;
        for (const std::string& line : fresh.World().Log().Texts())
        {
            // Only the start of the line is compared, because the error text after it depends on
            // the kind of failure.
            logged = logged || line.starts_with("SignInUser -> -> login Error : ");
        }
        EXPECT_TRUE(logged) << (closedPort ? "closed port" : "status 500");
    }
}

// Left behind the overlay, the user once waited for nothing: now the connection notice comes up.
TEST_F(SignIn, AReplyThatCannotBeReadGivesTheScreenBackWithTheConnectionNotice)
{
    // Accepted, but "profile_max_count" is missing.
    world.Server().SetReply(
        "/Api/login", 200,
        R"({"errcode":0,"info":{"email":"kid@example.org","pass":"Reply-Pa55!","fname":"Z",)"
        R"("lname":"N","Theme":"1","chapter":"1","section":"1"}})");
    world.EnterLogin();
    Type(kReplyEmail, kTypedPassword);
    Menu().LoginBtn();
    ASSERT_TRUE(world.PlayAnswering([&] { return world.RequestsTo("login").size() == 1; }));
    // The wait before ends when the request has reached the server, not when its reply is handled.
    // Each of these frames starts after the replies in flight have arrived.
    world.PlayFramesAnswering(2);
    ExpectNothingStored();
    EXPECT_FALSE(world.IsLoading());
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(LoginNotice(), world.Text("internet_connection_check"));
    EXPECT_TRUE(world.RequestsTo("get_progress").empty());
    EXPECT_EQ(world.ActiveScene(), "02-Login");
    // The unreadable reply contained a password, so whatever is logged about it must not quote the
    // body.
    EXPECT_EQ(world.LinesWithPassword(), std::vector<std::string> {});
}

TEST_F(SignIn, ClosingTheErrorBoxEmptiesTheNoticeTwoSecondsLater)
{
    world.EnterLogin();
    Type("no-at-sign", "pw");
    Menu().LoginBtn();
    ASSERT_TRUE(ErrorShown());
    // The two seconds run from the closing of the box, not from the failed sign-in. Until they are
    // over the notice keeps its text, although the box is hidden.
    world.ButtonAt("LoginErrorMsg").Press();
    EXPECT_FALSE(ErrorShown());
    world.World().Play(kTwoSeconds - 1);
    EXPECT_EQ(LoginNotice(), world.Text("error_description"));
    world.World().Play(1);
    EXPECT_EQ(LoginNotice(), "");
}

TEST_F(SignIn, AStoredAccountSignsInAtSceneStart)
{
    // Has to come before EnterLogin, because the scene start reads the stored account.
    world.StoreSignedIn(kReplyEmail, kStoredPassword);
    // With the reply held back, the filled form and the raised overlay can be checked while the
    // sign-in is still under way.
    world.Server().CloseGate("/Api/login");
    world.EnterLogin();

    EXPECT_EQ(Menu().LoginEmailInput->Text(), kReplyEmail);
    EXPECT_EQ(Menu().LoginPassIput->Text(), kStoredPassword);
    EXPECT_TRUE(world.IsLoading());
    EXPECT_FALSE(ErrorShown());
    ASSERT_TRUE(world.PlayUntil([&] { return world.Server().RequestCount() == 1; }));
    EXPECT_EQ(world.RequestsTo("login")[0].fields,
              (engine::FormFields { { "email", kReplyEmail }, { "password", kStoredPassword } }));
    world.Server().OpenGate("/Api/login");
}

// A damaged credential file once read as an empty password, which the automatic sign-in posted.
TEST_F(SignIn, ADamagedCredentialFileLeavesTheSignInToTheUser)
{
    world.StoreSignedIn(kReplyEmail, kStoredPassword);
    const std::string sealed = GB::Credentials().Path();
    std::string bytes;
    {
        // The inner block closes the file before it is opened again for writing.
        std::ifstream in(sealed, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(bytes.empty());
    // The XOR with a value other than zero is certain to change the byte, for example 0x00 to
    // 0x5A, and the length stays the same. One altered byte is enough for the store to refuse the
    // whole file.
    bytes.back() = static_cast<char>(bytes.back() ^ 0x5A);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scene reads the file.
    std::ofstream(sealed, std::ios::binary | std::ios::trunc) << bytes;

    world.EnterLogin();
    // Half a second of frames, so that an automatic sign-in that starts late would be seen as
    // well.
    world.World().Play(30);
    EXPECT_EQ(world.Server().RequestCount(), 0u) << "no sign-in without the password";
    EXPECT_FALSE(world.IsLoading());
    EXPECT_EQ(Menu().LoginEmailInput->Text(), kReplyEmail) << "the form is ready for the user";
    EXPECT_EQ(Menu().LoginPassIput->Text(), "");
    EXPECT_TRUE(world.World().Log().Contains(engine::Severity::Warning,
                                             "No automatic sign-in: credential file " + sealed +
                                                 " cannot be read (authentication failed)"));
    EXPECT_TRUE(std::filesystem::exists(sealed)) << "reading moves nothing aside";
}

TEST_F(SignIn, AStoredAddressThatFailsThePatternLeavesOnlyTheNotice)
{
    // A stored address passes through the same pattern as a typed one. It fails here for lack of a
    // dot in the domain, so no request goes out.
    world.StoreSignedIn("kid@example", kStoredPassword);
    world.EnterLogin();
    EXPECT_FALSE(ErrorShown()) << "shown by the sign-in, hidden again by the scene start";
    EXPECT_EQ(LoginNotice(), world.Text("error_description"));
    EXPECT_FALSE(world.IsLoading());
    world.World().Play(2);
    EXPECT_EQ(world.Server().RequestCount(), 0u);
}

TEST_F(SignIn, AnEmptyStoredAddressDoesNotSignIn)
{
    world.StoreSignedIn("", kStoredPassword);
    world.EnterLogin();
    EXPECT_EQ(Menu().LoginEmailInput->Text(), "");
    // The empty notice sets this case apart from the one before: the sign-in is not even tried, so
    // the pattern has nothing to complain about.
    EXPECT_EQ(LoginNotice(), "");
    EXPECT_FALSE(world.IsLoading());
}

TEST_F(SignIn, FacebookAndGoogleOnlyRaiseTheOverlay)
{
    world.EnterLogin();
    Menu().LoginFacebook();
    EXPECT_TRUE(world.IsLoading());
    // Taken down by hand so that the next check shows Google raising it, and not a leftover from
    // Facebook.
    world.Requests().loadingPanel->SetActive(false);
    Menu().LoginGoogle();
    EXPECT_TRUE(world.IsLoading());
    world.World().Play(kTwoSeconds);
    EXPECT_TRUE(world.IsLoading()) << "nothing takes it down";
    EXPECT_EQ(world.Server().RequestCount(), 0u);
}

// --- Sign in with Apple

struct AppleSignIn : SignIn
{
    engine::AppleSignInService::Credential Credential()
    {
        // In order: the user's id, the address and the name, as the preferences checked after a
        // sign-in show.
        return { "apple-user-7", "apple.kid@example.org", "Núñez" };
    }
};

TEST_F(AppleSignIn, WithoutTheServiceTheOverlayComesDownWithAWarning)
{
    world.EnterLogin();
    // No service is installed in this test. The overlay is down again when the press returns,
    // without a frame being played.
    world.ButtonAt("LoginPanel/AppleButton").Press();
    EXPECT_FALSE(world.IsLoading());
    EXPECT_TRUE(world.World().Log().Contains(engine::Severity::Warning,
                                             "Sign in with Apple is not supported on this platform"));
    world.World().Play(2);
    EXPECT_EQ(world.Server().RequestCount(), 0u);
}

TEST_F(AppleSignIn, ACredentialIsStoredAndSignsInUnderTheAddressItself)
{
    AppleServiceInstalled apple;
    world.Server().SetReply("/Api/socialLogin", 200, SignInReply("apple.kid@example.org", "Ana", "Núñez"));
    world.Server().CloseGate("/Api/get_progress");
    world.EnterLogin();
    // The answer is only laid ready here. The service hands it over from its Update, and only
    // after LoginApple has asked for it.
    apple.Service().AnswerWith(Credential());
    Menu().LoginApple();
    EXPECT_TRUE(world.IsLoading());
    EXPECT_EQ(apple.Service().Asked(), 1);
    ASSERT_TRUE(world.PlayUntil([&] { return world.RequestsTo("get_progress").size() == 1; }));

    EXPECT_EQ(world.Prefs().GetText("AppleUserId", ""), "apple-user-7");
    EXPECT_EQ(world.Prefs().GetText("AppleEmail", ""), "apple.kid@example.org");
    EXPECT_EQ(world.Prefs().GetText("AppleName", ""), "Núñez");
    EXPECT_EQ(GB::G_AppleEmail, "apple.kid@example.org");
    EXPECT_EQ(GB::G_AppleName, "Núñez");
    EXPECT_EQ(GB::G_Email, "apple.kid@example.org");
    EXPECT_TRUE(GB::isSocialLogin);
    // The name sent is the one from Apple's credential. "Ana" appears only in the server's reply.
    EXPECT_EQ(world.RequestsTo("socialLogin")[0].fields,
              (engine::FormFields { { "name", "Núñez" }, { "email", "apple.kid@example.org" } }));
    // After an Apple sign-in G_Email holds the address, and the address is also stored under that
    // same text as its key, so the usual "Email" key stays unset.
    EXPECT_EQ(world.Prefs().GetText("apple.kid@example.org", ""), "apple.kid@example.org")
        << "the account's e-mail key is the address itself";
    EXPECT_FALSE(world.Prefs().HasKey("Email"));
    const auto lines = world.World().Log().Texts();
    // The three lines are written one after the other, so the next two are read from the position
    // of the first. They say that a value was given, not what it was.
    const auto first = std::find(lines.begin(), lines.end(), "1111 : given");
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(*(first + 1), "name : given");
    EXPECT_EQ(*(first + 2), "email : given");
}

TEST_F(AppleSignIn, AnErrorOnlyLogsAWarningAndTakesTheOverlayDown)
{
    AppleServiceInstalled apple;
    world.EnterLogin();
    apple.Service().FailWith("Canceled The user canceled the authorization");
    Menu().LoginApple();
    // One frame is enough: the service's Update runs in it and delivers the error.
    world.World().Play(1);
    EXPECT_FALSE(world.IsLoading());
    EXPECT_TRUE(world.World().Log().Contains(
        engine::Severity::Warning, "Sign in with Apple failed Canceled The user canceled the authorization"));
    EXPECT_FALSE(world.Prefs().HasKey("AppleEmail"));
    EXPECT_EQ(world.Server().RequestCount(), 0u);
}

TEST(AppleSignInStored, AStoredAppleAddressSignsInAgainWithoutAskingTheService)
{
    for (bool withService : { false, true })
    {
        LoginWorld fresh;
        // Declared after the world, so it is destroyed first and the service is removed while the
        // world still exists. The class cannot be copied, hence emplace.
        std::optional<AppleServiceInstalled> apple;
        if (withService)
        {
            apple.emplace();
        }
        // A stored address and name are all that the second sign-in needs, which is why it must
        // work the same in the round without a service.
        ASSERT_TRUE(fresh.Prefs().SetText("AppleEmail", "apple.kid@example.org"));
        ASSERT_TRUE(fresh.Prefs().SetText("AppleName", "Núñez"));
        fresh.Server().CloseGate("/Api/socialLogin");
        fresh.EnterLogin();
        fresh.Menu().LoginApple();
        EXPECT_TRUE(fresh.IsLoading());
        ASSERT_TRUE(fresh.PlayUntil([&] { return fresh.Server().RequestCount() == 1; }));
        EXPECT_EQ(fresh.RequestsTo("socialLogin")[0].fields,
                  (engine::FormFields { { "name", "Núñez" }, { "email", "apple.kid@example.org" } }));
        if (apple)
        {
            // The request has already arrived, so a count of zero shows that it was built from the
            // stored values alone.
            EXPECT_EQ(apple->Service().Asked(), 0);
        }
        fresh.Server().OpenGate("/Api/socialLogin");
    }
}

TEST_F(AppleSignIn, ASocialTransportFailureAsksToCheckTheConnection)
{
    world.UseClosedPort();
    ASSERT_TRUE(world.Prefs().SetText("AppleEmail", "apple.kid@example.org"));
    world.EnterLogin();
    Menu().LoginApple();
    ASSERT_TRUE(world.PlayAnswering([&] { return ErrorShown(); }));
    EXPECT_EQ(LoginNotice(), world.Text("internet_connection_check"));
    EXPECT_FALSE(world.IsLoading());
    // The key that an accepted Apple sign-in writes, named by the address itself, must be missing
    // after a failure.
    EXPECT_FALSE(world.Prefs().HasKey("apple.kid@example.org"));
}

TEST_F(AppleSignIn, ACredentialArrivingAfterTheSceneIsGoneIsDropped)
{
    AppleServiceInstalled apple;
    world.EnterLogin();
    Menu().LoginApple();
    // The question is still open when the scene goes. The answer is then delivered by hand through
    // Update, and its callback must notice that the menu no longer exists, storing and sending
    // nothing.
    world.LeaveScene();
    apple.Service().AnswerWith(Credential());
    apple.Service().Update();
    world.World().Play(2);
    EXPECT_FALSE(world.Prefs().HasKey("AppleEmail"));
    EXPECT_EQ(world.Server().RequestCount(), 0u);
}

} // namespace
