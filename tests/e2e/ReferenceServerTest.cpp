// The sign-in road of the app against the reference account server, over HTTPS on loopback:
// registration, sign-in, automatic sign-in, the first-sign-in upload of local profiles, a second
// sign-in, password reset, account deletion, sessions that end, and the server going away
// mid-synchronisation.
#include "EndToEndWorld.h"
#include "account/AccountClient.h"
#include "account_server/AccountServer.h"
#include "account_server/PasswordHasher.h"
#include "classic_menu/MenuCtrl.h"
#include "classic_menu/UIManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/net/FormRequests.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/SelfSignedCertificate.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "scenes/LoginScene.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using e2e::Caller;
using e2e::EndToEnd;
using e2e::kEmail;
using e2e::kPassword;

// Covers both ways into the main scene: typed credentials first, then a fresh login scene that has
// only what the first sign-in stored.
TEST_F(EndToEnd, RegisterThenSignInThenSignInAutomaticallyAtTheNextStart)
{
    Register();
    SignIn(kEmail, kPassword);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    EXPECT_EQ(Prefs().GetText("Email", ""), kEmail);
    EXPECT_EQ(Prefs().GetText("FirstName", ""), "Zoë");
    EXPECT_EQ(Credentials().Get("Password"), kPassword) << "kept in the credential storage";
    // The password must be in the credential store and nowhere in the preferences, so both places
    // are checked.
    EXPECT_FALSE(Prefs().HasKey("Password"));
    // A new account's first profile is made and stored locally, but with nothing else to upload
    // the server's (empty) list replaces it in memory.
    EXPECT_TRUE(GB::G_Profiles.empty());
    // G_Profiles is empty here, yet the first profile can still be read: GetProfileData does not
    // depend on the in-memory list.
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid).profile_name, FirstProfileName());

    // The next start of the login scene signs in with what was stored, without typing.
    world->Log().Clear();
    EnterLogin();
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    // The log was cleared just before the second start, so these lines belong to the automatic
    // sign-in. None of them may carry the password.
    for (const auto& line : world->Log().Texts())
    {
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    }
}

TEST_F(EndToEnd, AFirstSignInUploadsTheLocalProfilesAndASecondOneTakesTheServersList)
{
    Register();
    // These two, saved before signing in, join the first profile in the Mermaid slot, which makes
    // the three expected below: the first profile at index 0, King at 1, Princess at 2.
    GB::SaveProfile(Profile(Profile_Character::King, 2, "Léo", true, 3, 1, 2, 2, 1, 4));
    GB::SaveProfile(Profile(Profile_Character::Princess, 4, "Inès", true, 1, 2, 4, 1, 2, 3));
    SignIn(kEmail, kPassword);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    ASSERT_EQ(GB::G_Profiles.size(), 3u);
    EXPECT_EQ(GB::G_Profiles[1].profile_name, "Léo");
    EXPECT_EQ(GB::G_Profiles[2].profile_name, "Inès");
    for (Profile_Character slot : { Profile_Character::King, Profile_Character::Princess })
    {
        EXPECT_FALSE(Prefs().HasKey(GB::ProfileKey(slot, "_name"))) << "uploaded, so removed locally";
    }
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid).profile_name, FirstProfileName());

    // The server kept all three; a second sign-in in the same run takes its list.
    GB::G_Profiles.resize(1);
    EnterLogin();
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    ASSERT_EQ(GB::G_Profiles.size(), 3u);
    std::vector<std::string> names;
    for (const auto& profile : GB::G_Profiles)
    {
        names.push_back(profile.profile_name);
    }
    // Compared without order, so the test does not tie the server to the order of upload. The
    // King's entry is then looked up by its slot rather than by index.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre(FirstProfileName(), "Léo", "Inès"));
    const Profile* king = nullptr;
    for (const auto& profile : GB::G_Profiles)
    {
        king = profile.profile_char == Profile_Character::King ? &profile : king;
    }
    ASSERT_NE(king, nullptr);
    // Compares the whole profile, not just its name, so the numbers and the flag must also survive
    // the trip to the server and back.
    EXPECT_EQ(*king, Profile(Profile_Character::King, 2, "Léo", true, 3, 1, 2, 2, 1, 4));
}

TEST_F(EndToEnd, APasswordResetGivesANewPasswordThatSignsIn)
{
    Register();
    Requests().ForgetPassword(kEmail);
    // The outbox is read only once, so the test first waits for the logged success of the request.
    ASSERT_TRUE(PlayUntil([&] { return HasLineStarting("ForgetPassword -> Forget Pass Ok: "); }));
    std::ifstream outbox(serverData / "outbox.txt");
    std::stringstream mail;
    mail << outbox.rdbuf();
    std::string text = mail.str();
    const std::string marker = "password: ";
    size_t at = text.find(marker);
    // Checked before the marker's length is added: npos plus 10 would wrap round to 9 and look
    // like a valid position.
    ASSERT_NE(at, std::string::npos) << text;
    at += marker.size();
    // Takes the rest of the line after the marker. With "password: abc\n" the marker is at 0, `at`
    // becomes 10, the line end is at 13 and 3 characters are taken. If no line end follows, the
    // count is huge and substr stops at the end of the text.
    std::string fresh = text.substr(at, text.find('\n', at) - at);
    ASSERT_FALSE(fresh.empty());
    SignIn(kEmail, fresh);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    EXPECT_EQ(Credentials().Get("Password"), fresh);
}

// The email is taken by value, so the coroutine keeps its own copy while suspended. The outcome is
// written through a pointer and must outlive the routine; tests wait for its judgement to leave
// Pending.
engine::Routine<> DeleteAccount(std::string email, ActionOutcome* outcome)
{
    *outcome = co_await AccountClient::DelUser(email);
}

engine::Routine<> ListProfiles(ProfileListOutcome* outcome)
{
    *outcome = co_await AccountClient::GetProfiles(AccountClient::AccountEmail());
}

TEST_F(EndToEnd, AnEndedSessionIsRenewedWithoutTheChildNoticing)
{
    Register();
    GB::SaveProfile(Profile(Profile_Character::King, 2, "Léo", true, 3, 1, 2, 2, 1, 4));
    SignIn(kEmail, kPassword);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    // A copy of the token, kept to compare with the one held after the renewal.
    const std::string first = AccountClient::SessionToken();
    ASSERT_EQ(first.size(), 64u);

    // Sets the age to 744 hours, 31 days, without any waiting. The test does not sign in again
    // itself, so the single ListProfiles call below has to obtain a new session and still return
    // the list.
    sessionAge->store(std::chrono::hours(24 * 31));
    ProfileListOutcome listed;
    world->GetRuntime().FindFirstObjectOfType<Caller>()->StartRoutine(ListProfiles(&listed));
    ASSERT_TRUE(PlayUntil([&] { return listed.judgement != ReplyJudgement::Pending; }));
    EXPECT_EQ(listed.judgement, ReplyJudgement::Success) << listed.error;
    ASSERT_EQ(listed.info.size(), 2u);
    EXPECT_EQ(listed.info[1].profile_name, "Léo");
    const std::string renewed = AccountClient::SessionToken();
    // The length shows that a token is held at all, the inequality that it is a new one; an empty
    // token would pass the second check alone.
    EXPECT_EQ(renewed.size(), 64u);
    EXPECT_NE(renewed, first);
}

TEST_F(EndToEnd, SigningOutEndsTheSessionOnTheServer)
{
    Register();
    SignIn(kEmail, kPassword);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    // Copied before SignOut, so that the test can still present the token afterwards.
    const std::string token = AccountClient::SessionToken();
    AccountClient::SignOut();
    // Lets the requests in flight finish first, so that the deletion below does not overtake the
    // sign-out on its way to the server.
    ASSERT_TRUE(PlayUntil(
        [&] { return world->GetRuntime().GetFacility<engine::FormRequests>()->InFlightCount() == 0; }));

    // Whoever kept the token cannot delete the account with it.
    ActionOutcome deleted;
    // The lambda captures nothing on purpose: the closure is a temporary that is gone after this
    // statement, while the coroutine runs on. Parameters are copied into the coroutine's own
    // frame, captures would dangle.
    world->GetRuntime().FindFirstObjectOfType<Caller>()->StartRoutine(
        [](ActionOutcome* outcome, std::string kept) -> engine::Routine<> {
            *outcome = co_await AccountClient::DelUser(kEmail, kept);
        }(&deleted, token));
    ASSERT_TRUE(PlayUntil([&] { return deleted.judgement != ReplyJudgement::Pending; }));
    // A refusal by status code is judged a TransportFailure, so the error text is searched for 401
    // to tell it from a lost connection.
    EXPECT_EQ(deleted.judgement, ReplyJudgement::TransportFailure);
    EXPECT_NE(deleted.error.find("401"), std::string::npos) << deleted.error;

    // Signing in once more proves that the refused deletion left the account in place.
    EnterLogin();
    SignIn(kEmail, kPassword);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
}

TEST_F(EndToEnd, ADeletedAccountNoLongerSignsIn)
{
    Register();
    SignIn(kEmail, kPassword);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    ActionOutcome deleted;
    auto* caller = world->GetRuntime().FindFirstObjectOfType<Caller>();
    caller->StartRoutine(DeleteAccount(kEmail, &deleted));
    ASSERT_TRUE(PlayUntil([&] { return deleted.judgement != ReplyJudgement::Pending; }));
    EXPECT_EQ(deleted.judgement, ReplyJudgement::Success);

    // Removes the email stored by the first sign-in; otherwise the last check of this test would
    // find that one and could not tell whether the refused sign-in had stored anything.
    ASSERT_TRUE(Prefs().DeleteKey("Email"));
    EnterLogin();
    world->Log().Clear();
    SignIn(kEmail, kPassword);
    auto* menu = world->GetRuntime().FindFirstObjectOfType<MenuCtrl>();
    ASSERT_TRUE(PlayUntil(
        [&] { return menu->NotifyLoginMsgText->Text() == GB::GetContentFromId("error_description"); }));
    // Plays on for a few frames after the message, so that a late change of scene would still be
    // caught.
    world->Play(5);
    EXPECT_EQ(ActiveScene(), "02-Login");
    EXPECT_FALSE(Prefs().HasKey("Email")) << "nothing stored after a refused sign-in";
}

TEST_F(EndToEnd, TheServerGoingAwayMidSynchronisationLeavesTheLoginSceneAndTheLocalProfiles)
{
    Register();
    GB::SaveProfile(Profile(Profile_Character::King, 2, "Léo", true, 3, 1, 2, 2, 1, 4));
    SignIn(kEmail, kPassword);
    // The sign-in reply is stored in the frame it arrives; the progress request leaves with the
    // next frame's poll, by which time the server is gone.
    ASSERT_TRUE(PlayUntil([&] { return Prefs().HasKey("Email"); }));
    server.reset();
    ASSERT_TRUE(PlayUntil(
        [&] { return world->GetRuntime().GetFacility<engine::FormRequests>()->InFlightCount() == 0; }));
    world->PlaySeconds(3);
    EXPECT_EQ(ActiveScene(), "02-Login");
    // A completed upload removes these local keys, as the first-upload test shows. Here it never
    // completed, so the profile must still be readable.
    EXPECT_EQ(GB::GetProfileData(Profile_Character::King).profile_name, "Léo") << "local profile keys intact";
    auto* menu = world->GetRuntime().FindFirstObjectOfType<MenuCtrl>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->NotifyLoginMsgText->Text(), GB::GetContentFromId("connection_problem"));
}

} // namespace
