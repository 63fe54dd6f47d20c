// The app's side of sessions: the token a sign-in brings is kept sealed like the password, sent
// with every action on the account, renewed once by signing in again when refused, and ended by
// signing out.
#include "AccountWorld.h"
#include "core/GB.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TempDir.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace accounttest;

// Two tokens of equal length that share no character, so a comparison or a search in a file cannot
// mistake the old session for the renewed one.
const std::string kOldToken = std::string(64, 'a');
const std::string kNewToken = std::string(64, 'b');

std::string SignInReply(const std::string& token)
{
    // The token is spliced into the JSON without escaping, so it must hold no quote or backslash.
    return R"({"errcode":0,"info":{"email":"kid@example.org","pass":"Reply-Pa55!","fname":"Zoë","lname":"",)"
           R"("Theme":"0","chapter":"1","section":"1","profile_max_count":6,"session_token":")" +
           token + R"("}})";
}

// Serves two kinds of refusal: with status 401 it refuses the session of an action, with status
// 200 it is a sign-in that was answered but not accepted.
const std::string kRefusal = R"({"errcode":1,"errmsg":"wrong e-mail or password"})";
const std::string kProfilesReply = R"({"errcode":0,"errmsg":"ok","info":[]})";

struct SessionClientTest : ::testing::Test
{
    // Leaves the app as after an earlier sign-in: account and token are both stored. A failed
    // ASSERT returns only from this helper, and the test that called it runs on.
    void StoreSession(const std::string& token)
    {
        world.StoreAccount();
        ASSERT_TRUE(GB::Credentials().Set(GB::G_SessionToken, token).IsOk());
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : world.Server().Requests())
        {
            paths.push_back(request.path);
        }
        return paths;
    }

    // Being mutable, it gives the const Paths() a world that is not const to ask for its server.
    mutable AccountWorld world;
    Outcomes outcomes;
};

// Each action on the account carries the stored session; the sign-in, registration and reset,
// which come before any session, carry none.
TEST_F(SessionClientTest, EveryActionOnTheAccountCarriesTheStoredSession)
{
    const std::set<std::string> beforeSession { "login", "socialLogin", "regUser", "forgetPWD" };
    for (const ActionUnderTest& action : Actions())
    {
        SCOPED_TRACE(action.name);
        // Stored again for each action, because a sign-in earlier in the loop may change the
        // stored session.
        StoreSession(kOldToken);
        world.Server().SetReply("/Api/" + action.name, 200, R"({"errcode":0,"errmsg":"ok"})");
        // Requests add up over the loop, so the count is compared with the one before the action.
        // Exactly one more also rules out a renewal that nobody asked for.
        const std::size_t before = world.Server().RequestCount();
        Outcomes each;
        ASSERT_TRUE(world.PlayToEnd(world.StartAction(action, each)));
        ASSERT_EQ(world.Server().RequestCount(), before + 1);
        const auto sent = world.Server().Requests().back();
        EXPECT_EQ(sent.path, "/Api/" + action.name);
        EXPECT_EQ(sent.authorization, beforeSession.contains(action.name) ? "" : "Bearer " + kOldToken);
    }
}

TEST_F(SessionClientTest, ASignInKeepsItsSessionSealedBesideThePassword)
{
    world.Server().SetReply("/Api/login", 200, SignInReply(kNewToken));
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("login"), outcomes)));
    ASSERT_TRUE(outcomes.signIn.IsSuccess());
    EXPECT_EQ(GB::Credentials().Get(GB::G_SessionToken), kNewToken);
    // The token must be readable through the credential store only: not as a preference, not as
    // plain text in the store's file, and not in any log line.
    EXPECT_FALSE(GB::Prefs().HasKey(GB::G_SessionToken));
    EXPECT_EQ(engine::testing::ReadFileBytes(GB::Credentials().Path()).find(kNewToken), std::string::npos);
    for (const std::string& line : world.World().Log().Texts())
    {
        EXPECT_EQ(line.find(kNewToken), std::string::npos) << line;
    }
    // A server without sessions leaves none behind from an earlier sign-in.
    world.Server().SetReply("/Api/login", 200,
                            R"({"errcode":0,"info":{"email":"kid@example.org","pass":"p","fname":"",)"
                            R"("lname":"","Theme":"0","chapter":"1","section":"1","profile_max_count":6}})");
    // The second reply has no "session_token". The stored one must then be emptied, or later
    // actions would carry a session that belongs to the earlier sign-in.
    Outcomes again;
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("login"), again)));
    EXPECT_EQ(GB::Credentials().Get(GB::G_SessionToken), "");
}

TEST_F(SessionClientTest, ARefusedSessionIsRenewedOnceWithTheStoredAccountAndTheActionSentAgain)
{
    StoreSession(kOldToken);
    world.Server().SetReply("/Api/get_profiles", 401, kRefusal);
    world.Server().SetReply("/Api/login", 200, SignInReply(kNewToken));
    // The refusal is answered only once the renewed sign-in is under way, so that the action sent
    // again finds the server serving it.
    world.Server().CloseGate("/Api/login");
    const auto id = world.StartAction(ActionNamed("get_profiles"), outcomes);
    // The two requests are the refused get_profiles and the login held at the gate. Only now may
    // the reply be swapped: without the gate the repeated action could arrive before the swap and
    // be refused again.
    ASSERT_TRUE(world.PlayUntil([&] { return world.Server().RequestCount() == 2; }));
    world.Server().SetReply("/Api/get_profiles", 200, kProfilesReply);
    world.Server().OpenGate("/Api/login");
    ASSERT_TRUE(world.PlayToEnd(id));

    EXPECT_TRUE(outcomes.list.IsSuccess()) << outcomes.list.error;
    const auto requests = world.Server().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].authorization, "Bearer " + kOldToken);
    EXPECT_EQ(requests[1].path, "/Api/login");
    // The old token is still stored at this point, but a sign-in goes out without it.
    EXPECT_EQ(requests[1].authorization, "");
    EXPECT_EQ(requests[1].fields,
              (engine::FormFields { { "email", kStoredEmail }, { "password", kStoredPassword } }));
    EXPECT_EQ(requests[2].path, "/Api/get_profiles");
    EXPECT_EQ(requests[2].authorization, "Bearer " + kNewToken);
    EXPECT_EQ(GB::Credentials().Get(GB::G_SessionToken), kNewToken);
}

TEST_F(SessionClientTest, ASocialAccountRenewsItsSessionSocially)
{
    StoreSession(kOldToken);
    // This flag selects the route of the renewal: socialLogin with name and address in place of
    // login with address and password.
    GB::isSocialLogin = true;
    GB::G_AppleName = "Núñez";
    world.Server().SetReply("/Api/get_progress", 401, kRefusal);
    world.Server().SetReply("/Api/socialLogin", 200, SignInReply(kNewToken));
    // The 401 stays in place, so the repeated get_progress is refused too. That does not matter
    // here: the test looks only at which requests were sent and not at the outcome.
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("get_progress"), outcomes)));
    const auto requests = world.Server().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].path, "/Api/socialLogin");
    EXPECT_EQ(requests[1].fields, (engine::FormFields { { "name", "Núñez" }, { "email", kStoredEmail } }));
    EXPECT_EQ(requests[2].authorization, "Bearer " + kNewToken);
}

TEST_F(SessionClientTest, ASecondRefusalEndsTheActionWithoutSigningInAgainAndAgain)
{
    StoreSession(kOldToken);
    world.Server().SetReply("/Api/updateProfile", 401, kRefusal);
    world.Server().SetReply("/Api/login", 200, SignInReply(kNewToken));
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("updateProfile"), outcomes)));
    // The action is refused both times, and the refusal is reported as a transport failure, not as
    // a reply of the server. The three paths show one renewal and one repeat, then the end.
    EXPECT_EQ(outcomes.plain.judgement, ReplyJudgement::TransportFailure);
    EXPECT_EQ(Paths(),
              (std::vector<std::string> { "/Api/updateProfile", "/Api/login", "/Api/updateProfile" }));

    // A refused renewal: the action is not sent again.
    world.Server().SetReply("/Api/login", 200, kRefusal);
    Outcomes again;
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("updateProfile"), again)));
    EXPECT_EQ(again.plain.judgement, ReplyJudgement::TransportFailure);
    // Three requests from the first round and two from this one: the action and the refused login.
    // A sixth would be the action sent again without a new session.
    EXPECT_EQ(world.Server().RequestCount(), 5u);
}

TEST_F(SessionClientTest, SigningOutEndsTheSessionOnTheServerAndForgetsIt)
{
    StoreSession(kOldToken);
    world.Server().SetReply("/Api/logout", 200, R"({"errcode":0,"errmsg":"ok"})");
    // Token and password are gone as soon as the call returns, before any frame is played. The
    // logout request still carries the old token, so it has to be taken before the store is
    // emptied.
    AccountClient::SignOut();
    EXPECT_EQ(AccountClient::SessionToken(), "");
    EXPECT_EQ(GB::Credentials().Get(GB::G_Password), "");
    // The request outlives the scene that signed out.
    world.LeaveScene();
    ASSERT_TRUE(world.PlayUntil([&] { return world.Server().RequestCount() == 1; }));
    const auto sent = world.Server().Requests().at(0);
    EXPECT_EQ(sent.path, "/Api/logout");
    EXPECT_EQ(sent.authorization, "Bearer " + kOldToken);
    EXPECT_EQ(sent.fields, (engine::FormFields { { "email", kStoredEmail } }));

    // Without a session there is nothing to end on the server.
    world.StoreAccount();
    // StoreAccount brings back the account but no token, so this call starts no request. The
    // server's count stays at the one logout from before.
    AccountClient::SignOut();
    EXPECT_EQ(world.Forms().InFlightCount(), 0u);
    EXPECT_EQ(world.Server().RequestCount(), 1u);
}

} // namespace
