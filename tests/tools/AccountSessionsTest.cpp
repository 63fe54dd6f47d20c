// Sessions: only the session of an account reaches its data; sessions end with time, sign-out,
// a completed reset and the account; an upload never takes progress back. The sessions' clock
// is moved by hand.
#include "ServerFixture.h"
#include "platform/runtime/Log.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>

namespace account_server::testing {
namespace {

// Drives a real server over HTTP while its session clock stands still until a test moves it, so
// expiry after weeks is checked in moments. Tokens come from SignIn and are sent explicitly
// through With, which lets one test juggle several sessions of one account. Results are read twice
// where it matters: from the reply, and from the store opened separately from the server. The
// clock's offset is shared by the fixture and each server it starts, so time already passed
// survives a Restart.
const std::string kPassword = "correct horse";
constexpr auto kDay = std::chrono::hours(24);

class SessionsTest : public ServerTest
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test goes on without a
        // server.
        if (const auto reason = PostgresUnavailable())
        {
            GTEST_SKIP() << *reason;
        }
        Restart(Settings());
    }

    ServerSettings Settings()
    {
        ServerSettings settings = TestSettings(DataFolder());
        // Refusals count as failed sign-ins; these tests make more of them than are free.
        settings.attemptLimits = Unlimited();
        // The lambda holds its own shared pointer, so the offset lives as long as any server that
        // reads it. The fixed base keeps the time well above zero, even with a month subtracted.
        settings.sessionClock = [offset = m_offset] {
            return SessionClock::time_point(std::chrono::hours(500000)) + offset->load();
        };
        return settings;
    }

    // A load followed by a store, not one atomic step: only the test's thread may call it. The
    // atomic is for the server's threads, which read the offset meanwhile.
    void Advance(SessionClock::duration by) { *m_offset = m_offset->load() + by; }

    // A new client for each call, so the token passed in is the only one that can be sent; an
    // empty one stands for no token.
    ApiReply With(const std::string& token, std::string_view action, const Fields& fields)
    {
        return ApiClient(Origin()).Post(action, fields, token);
    }
    // Each call opens a further session beside those the account already has. Nothing is checked
    // here; a failed sign-in shows in the token the caller gets.
    std::string SignIn(const std::string& email, const std::string& password = kPassword)
    {
        return ApiClient(Origin()).Post("login", { { "email", email }, { "password", password } }).Token();
    }
    // The account's profiles as the store holds them.
    std::vector<ProfileRecord> Stored(const std::string& email)
    {
        const auto store = OpenStore();
        const auto profiles =
            store ? store->Profiles(email)
                  : engine::Result<std::optional<std::vector<ProfileRecord>>>::Fail("no store");
        // A store that will not open, a failed read and an unknown account all come back as an
        // empty list, so comparing with an expected profile also catches them.
        return profiles.IsOk() && profiles.Value() ? *profiles.Value() : std::vector<ProfileRecord> {};
    }
    // True takes an opened store, a lookup that worked and an account found; anything else is
    // false.
    bool Exists(const std::string& email)
    {
        const auto store = OpenStore();
        const auto account =
            store ? store->FindAccount(email) : engine::Result<std::optional<Account>>::Fail("no store");
        return account.IsOk() && account.Value().has_value();
    }

    std::shared_ptr<std::atomic<SessionClock::duration>> m_offset =
        std::make_shared<std::atomic<SessionClock::duration>>(SessionClock::duration::zero());
};

// A refusal must be visible both to HTTP clients, by the 401, and to those that read only the
// error code, and it must carry no account data.
void ExpectNoAccess(const ApiReply& reply)
{
    EXPECT_EQ(reply.status, 401) << reply.body;
    EXPECT_EQ(reply.Errcode(), 1) << reply.body;
    EXPECT_FALSE(reply.json.contains("info"));
}

// Every action on an account's data, with every kind of token but its own, is refused and changes
// nothing; with its own it is served.
TEST_F(SessionsTest, OnlyTheAccountsOwnLiveSessionReachesItsData)
{
    // Profile 1 is added before each round, so that the update and the deletion have a target,
    // while the addition uses number 2 and is no duplicate.
    const ProfileRecord child { 1, 2, "Zoë", 1, Progress { 2, 1, 1, 1, 1, 1 } };
    const auto forms = [&](const std::string& email) {
        ProfileRecord further = child;
        // Raises the chapter from 2 to 3, so an upload that slipped through would change the
        // stored profile and fail the comparison.
        further.progress.pirateChapter = 3;
        return std::vector<std::pair<std::string, Fields>> {
            { "get_progress", { { "email", email } } },
            { "get_profiles", { { "email", email } } },
            { "progressUpdateAdd", ProfileForm(email, further, kPassword) },
            { "addProfile", ProfileForm(email, ProfileRecord { 2, 0, "New", 1, Progress {} }) },
            { "updateProfile", ProfileForm(email, further) },
            { "del_profile", { { "email", email }, { "profile_num", "1" } } },
            { "delUser", { { "email", email } } },
            { "logout", { { "email", email } } },
        };
    };
    const std::size_t actions = forms("x").size();
    // Each action gets two new accounts, ana0 and bea0, then ana1 and bea1, because some actions
    // delete the account, profile or session they are tried on.
    for (std::size_t a = 0; a < actions; ++a)
    {
        const std::string ana = "ana" + std::to_string(a) + "@example.com";
        const std::string bea = "bea" + std::to_string(a) + "@example.com";
        // Copies the pair out of a temporary list; a reference to the element would dangle after
        // this line.
        const auto [action, fields] = forms(ana)[a];
        SCOPED_TRACE(action);
        ASSERT_EQ(Register(ana, kPassword).Errcode(), 0);
        ASSERT_EQ(Register(bea, kPassword).Errcode(), 0);
        // Order matters: this session is opened first and then left idle for 31 days, one more
        // than allowed. The others are opened after the jump and are still fresh, so each token is
        // refused for its own reason only.
        const std::string expired = SignIn(ana);
        Advance(31 * kDay);
        const std::string revoked = SignIn(ana);
        ASSERT_EQ(With(revoked, "logout", { { "email", ana } }).Errcode(), 0);
        const std::string own = SignIn(ana);
        const std::string others = SignIn(bea);
        ASSERT_EQ(With(own, "addProfile", ProfileForm(ana, child)).Errcode(), 0);

        // The last entry has the length of a real token, so it has to fail by lookup and not by
        // its shape.
        const std::pair<const char*, std::string> refused[] = {
            { "no token", "" },     { "another account's", others },         { "expired", expired },
            { "revoked", revoked }, { "not a token", std::string(64, 'f') },
        };
        for (const auto& [kind, token] : refused)
        {
            SCOPED_TRACE(kind);
            ExpectNoAccess(With(token, action, fields));
            EXPECT_EQ(Stored(ana), std::vector<ProfileRecord> { child });
            EXPECT_TRUE(Exists(ana));
        }
        // Bea's session still opens Bea's account, and Ana's own opens Ana's.
        EXPECT_EQ(With(others, "get_profiles", { { "email", bea } }).Errcode(), 0);
        // The owner's turn comes last, since a served delUser or logout would leave nothing for
        // the refusals to be tested against. It also shows that the form itself was valid.
        const ApiReply served = With(own, action, fields);
        EXPECT_EQ(served.status, 200);
        EXPECT_EQ(served.Errcode(), 0) << served.body;
    }
}

TEST_F(SessionsTest, ASessionEndsThirtyDaysAfterItWasLastUsed)
{
    const std::string ana = "ana@example.com";
    ASSERT_EQ(Register(ana, kPassword).Errcode(), 0);
    const std::string used = SignIn(ana);
    const std::string idle = SignIn(ana);
    // Eight weekly uses span 56 days, well past thirty, yet no gap exceeds seven: each use must
    // renew the session. The idle one has gone unused for all 56 days.
    for (int week = 1; week <= 8; ++week)
    {
        Advance(7 * kDay);
        EXPECT_EQ(With(used, "get_progress", { { "email", ana } }).Errcode(), 0) << "week " << week;
    }
    ExpectNoAccess(With(idle, "get_progress", { { "email", ana } }));
    // Counted from the last use in the loop, one second beyond the limit.
    Advance(30 * kDay + std::chrono::seconds(1));
    ExpectNoAccess(With(used, "get_progress", { { "email", ana } }));
}

// Every start of the app signs in anew: an account keeps its twenty newest sessions.
TEST_F(SessionsTest, AnAccountKeepsItsTwentyNewestSessions)
{
    const std::string ana = "ana@example.com";
    ASSERT_EQ(Register(ana, kPassword).Errcode(), 0);
    std::vector<std::string> tokens;
    for (int i = 0; i < 25; ++i)
    {
        tokens.push_back(SignIn(ana));
        // Each a second later than the one before, so that their order is plain.
        Advance(std::chrono::seconds(1));
    }
    for (int i = 0; i < 25; ++i)
    {
        SCOPED_TRACE(i);
        const ApiReply reply = With(tokens[i], "get_progress", { { "email", ana } });
        // With 25 sessions and 20 kept, numbers 0 to 4 are the ones pushed out. Only seconds have
        // passed, so expiry plays no part.
        EXPECT_EQ(reply.status, i < 5 ? 401 : 200);
    }
}

TEST_F(SessionsTest, ACompletedResetEndsEverySessionButTheOwnerRememberingDoesNot)
{
    const std::string ana = "ana@example.com";
    ASSERT_EQ(Register(ana, kPassword).Errcode(), 0);
    const std::string before = SignIn(ana);
    ASSERT_EQ(Post("forgetPWD", { { "email", ana } }).Errcode(), 0);
    // Signing in with the old password settles the reset without changing the password.
    const std::string remembered = SignIn(ana);
    EXPECT_EQ(With(before, "get_profiles", { { "email", ana } }).Errcode(), 0);

    // The first request was settled by the old password, so a new one is needed to have a mailed
    // password to complete.
    ASSERT_EQ(Post("forgetPWD", { { "email", ana } }).Errcode(), 0);
    const std::string mail = engine::testing::ReadFileBytes(m_dir.File("data/outbox.txt"));
    const std::string label = "password: ";
    // The outbox holds both mails by now, so the search runs from the end to find the newer
    // password. In "password: abc" followed by a line break, the label takes 10 characters and the
    // 3 up to the break are kept.
    const std::size_t at = mail.rfind(label) + label.size();
    const std::string mailed = mail.substr(at, mail.find('\n', at) - at);
    const std::string after = SignIn(ana, mailed);
    ASSERT_FALSE(after.empty());
    ExpectNoAccess(With(before, "get_profiles", { { "email", ana } }));
    ExpectNoAccess(With(remembered, "get_profiles", { { "email", ana } }));
    EXPECT_EQ(With(after, "get_profiles", { { "email", ana } }).Errcode(), 0);
}

// A replayed or late upload of older progress leaves the newer progress of each theme in place.
TEST_F(SessionsTest, AnOlderUploadNeverTakesProgressBack)
{
    const std::string ana = "ana@example.com";
    ASSERT_EQ(Register(ana, kPassword).Errcode(), 0);
    const std::string token = SignIn(ana);
    const ProfileRecord newer { 0, 1, "Zoë", 1, Progress { 3, 2, 1, 4, 2, 1 } };
    // Pirate: an older lesson of the same chapter; Kingdom: a later chapter; Animals: an older
    // chapter with a later lesson.
    const ProfileRecord older { 0, 5, "Zoé", 1, Progress { 3, 1, 2, 1, 1, 5 } };
    // Chapter and lesson are compared as a pair, the chapter first: Pirate keeps 3,2 over 3,1,
    // Kingdom moves from 1,4 to 2,1, and Animals keeps 2,1 over 1,5. Taking the larger of each
    // number would wrongly give Animals 2,5. The other fields simply follow the latest upload.
    const ProfileRecord merged { 0, 5, "Zoé", 1, Progress { 3, 2, 2, 1, 2, 1 } };
    for (const char* action : { "progressUpdateAdd", "updateProfile" })
    {
        SCOPED_TRACE(action);
        ASSERT_EQ(With(token, "progressUpdateAdd", ProfileForm(ana, newer, kPassword)).Errcode(), 0);
        const Fields replay = std::string(action) == "updateProfile" ? ProfileForm(ana, older)
                                                                     : ProfileForm(ana, older, kPassword);
        ASSERT_EQ(With(token, action, replay).Errcode(), 0);
        EXPECT_EQ(Stored(ana), std::vector<ProfileRecord> { merged });
        // Removes the merged profile; otherwise the second round would start with Kingdom already
        // at 2,1 and prove less.
        ASSERT_EQ(With(token, "del_profile", { { "email", ana }, { "profile_num", "0" } }).Errcode(), 0);
    }
}

TEST_F(SessionsTest, OnlyTheTokensHashIsStoredAndNoLogLineHoldsIt)
{
    ServerSettings settings = Settings();
    settings.logRequests = true;
    Restart(settings);
    auto capture = std::make_shared<engine::CaptureSink>();
    const auto attached = engine::Log::Attach(capture);
    const std::string ana = "ana@example.com";
    ASSERT_EQ(Register(ana, kPassword).Errcode(), 0);
    const std::string token = SignIn(ana);
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(With(token, "get_profiles", { { "email", ana } }).Errcode(), 0);
    ExpectNoAccess(With(token, "get_profiles", { { "email", "bea@example.com" } }));
    // Four requests were made since the capture began, so at least four lines are due. Without
    // this, a silent log would pass the search below.
    EXPECT_GE(capture->Lines().size(), 4u);
    for (const std::string& line : capture->Texts())
    {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        // The first quarter of the token is searched for too, so that a shortened form in a log
        // line is caught.
        EXPECT_EQ(line.find(token.substr(0, 16)), std::string::npos) << line;
    }
    // The server is stopped first, so the files are read when it no longer writes to them.
    m_server.reset();
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
    {
        EXPECT_EQ(engine::testing::ReadFileBytes(entry.path().string()).find(token), std::string::npos)
            << entry.path();
    }
    // In the PostgreSQL run the accounts are kept in the database, so its dump is searched as
    // well.
    if (!TestDatabase().empty())
    {
        EXPECT_EQ(DumpDatabase(TestDatabase()).find(token), std::string::npos);
    }
    // And it still opens the account after a restart.
    Restart(Settings());
    EXPECT_EQ(With(token, "get_profiles", { { "email", ana } }).Errcode(), 0);
}

// For clients that speak only the bare protocol: served by address alone, with one warning at
// start; a token that is sent is still checked.
TEST_F(SessionsTest, UnauthenticatedRequestsAreServedOnlyWhenAskedFor)
{
    const std::string ana = "ana@example.com";
    ASSERT_EQ(Register(ana, kPassword).Errcode(), 0);
    ExpectNoAccess(With("", "get_profiles", { { "email", ana } }));

    // Attached before the restart, because the warning is logged while the server starts.
    auto capture = std::make_shared<engine::CaptureSink>();
    const auto attached = engine::Log::Attach(capture);
    ServerSettings settings = Settings();
    settings.allowUnauthenticated = true;
    Restart(settings);
    std::size_t warnings = 0;
    for (const engine::LogLine& line : capture->Lines())
    {
        warnings += line.severity == engine::Severity::Warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(With("", "get_profiles", { { "email", ana } }).Errcode(), 0);
    EXPECT_EQ(With("", "get_progress", { { "email", "nobody@example.com" } }).Errcode(), 1);
    // Leaving the token out is allowed, but a wrong one is not treated as if it had been left out.
    ExpectNoAccess(With(std::string(64, 'a'), "get_profiles", { { "email", ana } }));
    EXPECT_EQ(With("", "delUser", { { "email", ana } }).Errcode(), 0);
    EXPECT_FALSE(Exists(ana));
}

} // namespace
} // namespace account_server::testing
