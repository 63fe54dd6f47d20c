// Limits on guessing: failed sign-ins per address, per peer and per network back off,
// registrations and resets are rationed per peer and resets per address, full tables still count
// every newcomer, and none of it keeps an address's owner out for long. The
// limiter's clock is moved by hand; the peers are told to the server by a trusted proxy header.
#include "ServerFixture.h"
#include "account_server/AttemptLimiter.h"

#include <atomic>
#include <gtest/gtest.h>

namespace account_server::testing {
namespace {

const std::string kEmail = "ana@example.com";
const std::string kPassword = "correct horse";
const std::string kHome = "198.51.100.1";

AttemptLimits SmallLimits()
{
    AttemptLimits limits;
    limits.freeAddressFailures = 3;
    limits.maxAddressWait = std::chrono::seconds(60);
    limits.freePeerFailures = 6;
    limits.maxPeerWait = std::chrono::seconds(300);
    limits.registrationsPerHour = 3;
    limits.resetsPerHour = 2;
    return limits;
}

class GuessingTest : public ServerTest
{
protected:
    void SetUp() override
    {
        if (const auto reason = PostgresUnavailable())
        {
            GTEST_SKIP() << *reason;
        }
        ServerSettings settings = TestSettings(DataFolder());
        settings.trustedProxies = { "127.0.0.1" };
        settings.attemptLimits = SmallLimits();
        settings.clock = [offset = m_offset] {
            return LimiterClock::time_point(std::chrono::hours(1000)) + offset->load();
        };
        Restart(settings);
        ASSERT_EQ(
            From(kHome, "regUser",
                 { { "fname", "Ana" }, { "lname", "" }, { "email", kEmail }, { "password", kPassword } })
                .Errcode(),
            0);
    }

    void Advance(std::chrono::seconds by) { *m_offset = m_offset->load() + by; }

    ApiReply From(const std::string& peer, std::string_view action, const Fields& fields,
                  const std::string& token = {})
    {
        return ApiClient(Origin()).PostFrom(peer, action, fields, token);
    }
    ApiReply SignIn(const std::string& peer, const std::string& password, const std::string& email = kEmail)
    {
        return From(peer, "login", { { "email", email }, { "password", password } });
    }
    static std::string Stranger(int i) { return "203.0.113." + std::to_string(i); }

    std::shared_ptr<std::atomic<LimiterClock::duration>> m_offset =
        std::make_shared<std::atomic<LimiterClock::duration>>(LimiterClock::duration::zero());
};

// A refusal that asks to wait: HTTP 200, so that the app shows it as a refused sign-in.
void ExpectHeldBack(const ApiReply& reply, const std::string& seconds)
{
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Errcode(), 9) << reply.body;
    EXPECT_EQ(reply.retryAfter, seconds);
    EXPECT_FALSE(reply.json.contains("info"));
}

TEST_F(GuessingTest, FailuresOnAnAddressBackOffDoublingUpToAMinuteButNeverForItsOwnersDevice)
{
    ASSERT_EQ(SignIn(kHome, kPassword).Errcode(), 0);
    // Three free guesses from three places, then each further one makes the next wait.
    int peer = 1;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(SignIn(Stranger(peer++), "guess").Errcode(), 1);
    }
    const struct
    {
        int waitAfter;
    } steps[] = { { 1 }, { 2 }, { 4 }, { 8 }, { 16 }, { 32 }, { 60 }, { 60 } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.waitAfter);
        EXPECT_EQ(SignIn(Stranger(peer++), "guess").Errcode(), 1);
        // Held back even with the right password, and no password is checked while it waits.
        ExpectHeldBack(SignIn(Stranger(peer++), kPassword), std::to_string(step.waitAfter));
        ExpectHeldBack(SignIn(Stranger(peer++), "guess"), std::to_string(step.waitAfter));
        Advance(std::chrono::seconds(step.waitAfter));
    }
    // The wait is over: a new device of the owner's signs in.
    EXPECT_EQ(SignIn(Stranger(peer++), kPassword).Errcode(), 0);

    // Held back again; the device the owner signed in from before is not, and its sign-in
    // clears the address for everyone.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(SignIn(Stranger(peer++), "guess").Errcode(), 1);
    }
    ExpectHeldBack(SignIn(Stranger(peer), kPassword), "1");
    EXPECT_EQ(SignIn(kHome, kPassword).Errcode(), 0);
    EXPECT_EQ(SignIn(Stranger(peer), kPassword).Errcode(), 0);
}

TEST_F(GuessingTest, FailuresFromOnePeerBackOffAcrossAddressesUntilForgotten)
{
    const std::string guesser = "192.0.2.9";
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(SignIn(guesser, "guess", "nobody" + std::to_string(i) + "@example.com").Errcode(), 1);
    }
    EXPECT_EQ(SignIn(guesser, "guess", "nobody6@example.com").Errcode(), 1);
    ExpectHeldBack(SignIn(guesser, kPassword), "1");
    // Another peer is not held back.
    EXPECT_EQ(SignIn("192.0.2.10", kPassword).Errcode(), 0);
    EXPECT_EQ(SignIn(guesser, "guess", "nobody7@example.com").Errcode(), 9);

    Advance(std::chrono::seconds(15 * 60 + 1));
    EXPECT_EQ(SignIn(guesser, kPassword).Errcode(), 0);
}

TEST_F(GuessingTest, UploadsWithoutASessionOrWithAWrongPasswordCountAsGuesses)
{
    const std::string token = SignIn(kHome, kPassword).Token();
    ASSERT_FALSE(token.empty());
    const ProfileRecord profile { 0, 0, "Ana", 1, Progress {} };
    // Strangers have no session; a stolen session without the password is no better.
    for (int i = 0; i < 2; ++i)
    {
        const ApiReply refused =
            From(Stranger(i), "progressUpdateAdd", ProfileForm(kEmail, profile, kPassword));
        EXPECT_EQ(refused.status, 401);
        EXPECT_EQ(refused.Errcode(), 1);
    }
    for (int i = 2; i < 4; ++i)
    {
        EXPECT_EQ(
            From(Stranger(i), "progressUpdateAdd", ProfileForm(kEmail, profile, "guess"), token).Errcode(),
            1);
    }
    ExpectHeldBack(From(Stranger(9), "progressUpdateAdd", ProfileForm(kEmail, profile, kPassword)), "1");
    ExpectHeldBack(SignIn(Stranger(10), kPassword), "1");
    EXPECT_EQ(From(kHome, "progressUpdateAdd", ProfileForm(kEmail, profile, kPassword), token).Errcode(), 0);
}

TEST_F(GuessingTest, RegistrationsAndResetsAreRationedPerPeer)
{
    const auto registration = [](int i) {
        return Fields { { "fname", "B" },
                        { "lname", "" },
                        { "email", "b" + std::to_string(i) + "@example.com" },
                        { "password", "pw" } };
    };
    const std::string busy = "192.0.2.50";
    EXPECT_EQ(From(busy, "regUser", registration(1)).Errcode(), 0);
    EXPECT_EQ(From(busy, "regUser", registration(2)).Errcode(), 0);
    EXPECT_EQ(From(busy, "regUser", registration(3)).Errcode(), 0);
    // Twenty minutes until the next of three an hour.
    ExpectHeldBack(From(busy, "regUser", registration(4)), "1200");
    ExpectHeldBack(From(busy, "regUser", registration(1)), "1200");
    EXPECT_EQ(From("192.0.2.51", "regUser", registration(4)).Errcode(), 0);
    Advance(std::chrono::seconds(1200));
    EXPECT_EQ(From(busy, "regUser", registration(5)).Errcode(), 0);
    ExpectHeldBack(From(busy, "regUser", registration(6)), "1200");

    EXPECT_EQ(From(busy, "forgetPWD", { { "email", kEmail } }).Errcode(), 0);
    EXPECT_EQ(From(busy, "forgetPWD", { { "email", "nobody@example.com" } }).Errcode(), 0);
    ExpectHeldBack(From(busy, "forgetPWD", { { "email", kEmail } }), "1800");
    EXPECT_EQ(From(kHome, "forgetPWD", { { "email", kEmail } }).Errcode(), 0);
}

TEST(AttemptLimiterTest, PeersAreCountedByAddressAndIpv6Slash64AndNetworksByIpv4Slash24AndIpv6Slash48)
{
    const struct
    {
        const char* peer;
        const char* peerKey;
        const char* networkKey;
    } cases[] = {
        { "192.0.2.7", "192.0.2.7", "192.0.2.0/24" },
        { "192.0.2.255", "192.0.2.255", "192.0.2.0/24" },
        { "192.0.3.1", "192.0.3.1", "192.0.3.0/24" },
        { "2001:db8:1:2:aaaa::1", "2001:0db8:0001:0002::/64", "2001:0db8:0001::/48" },
        { "2001:db8:1:2:bbbb:cccc:dddd:eeee", "2001:0db8:0001:0002::/64", "2001:0db8:0001::/48" },
        { "2001:db8:1:3::1", "2001:0db8:0001:0003::/64", "2001:0db8:0001::/48" },
        { "2001:db8:2::1", "2001:0db8:0002:0000::/64", "2001:0db8:0002::/48" },
        { "unknown", "unknown", "unknown" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.peer);
        EXPECT_EQ(AttemptLimiter::PeerKey(c.peer), c.peerKey);
        EXPECT_EQ(AttemptLimiter::NetworkKey(c.peer), c.networkKey);
    }
}

// Whoever holds a whole network gets the free failures of one network, not of each address.
TEST(AttemptLimiterTest, FailuresFromOneNetworkAreCountedTogether)
{
    LimiterClock::time_point now {};
    AttemptLimits limits;
    AttemptLimiter limiter(limits, [&] { return now; });
    for (const std::string prefix : { "192.0.2.", "2001:db8:7:" })
    {
        SCOPED_TRACE(prefix);
        const auto peer = [&](int i) {
            return prefix == "192.0.2." ? prefix + std::to_string(i) : prefix + std::to_string(i) + "::1";
        };
        for (int i = 0; i < limits.freeNetworkFailures; ++i)
        {
            const std::string address = "guess" + std::to_string(i) + "@example.com";
            ASSERT_EQ(limiter.SignInWait(address, peer(i)).count(), 0) << i;
            limiter.SignInFailed(address, peer(i));
        }
        limiter.SignInFailed("one-more@example.com", peer(200));
        EXPECT_EQ(limiter.SignInWait("fresh@example.com", peer(201)).count(), 1);
        // Another network is not held back.
        EXPECT_EQ(limiter.SignInWait("fresh@example.com", "198.51.100.1").count(), 0);
    }
}

// The tables at their size, filled by a flood from 100,000 addresses: a newcomer is still counted
// (the oldest entry makes room), and the owner's reset is still served.
TEST(AttemptLimiterTest, FullTablesStillHoldBackANewcomersGuessesAndServeTheOwner)
{
    LimiterClock::time_point now {};
    AttemptLimits limits;
    AttemptLimiter limiter(limits, [&] { return now; });
    const std::string owner = "owner@example.com";
    const std::string home = "198.51.100.1";
    limiter.SignedIn(owner, home);
    const int flood = static_cast<int>(limits.maxEntries) + 1000;
    for (int i = 0; i < flood; ++i)
    {
        const std::string peer = "127." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) +
                                 "." + std::to_string(i & 255);
        const std::string address = "a" + std::to_string(i) + "@example.com";
        limiter.SignInFailed(address, peer);
        static_cast<void>(limiter.Take(PeerAction::Register, peer));
        static_cast<void>(limiter.Take(PeerAction::Reset, peer));
        static_cast<void>(limiter.TakeAccountReset(address, peer));
    }
    // Sixty guesses at a fresh account from one address: only the free ones are checked.
    const std::string guesser = "192.0.2.9";
    int checked = 0;
    for (int i = 0; i < 60; ++i)
    {
        if (limiter.SignInWait("fresh@example.com", guesser).count() == 0)
        {
            ++checked;
            limiter.SignInFailed("fresh@example.com", guesser);
        }
    }
    EXPECT_EQ(checked, limits.freeAddressFailures + 1);
    // A newcomer registers, and the owner asks for a reset, from home and from a new device.
    EXPECT_EQ(limiter.Take(PeerAction::Register, "192.0.2.77").count(), 0);
    EXPECT_EQ(limiter.Take(PeerAction::Reset, "192.0.2.78").count(), 0);
    EXPECT_EQ(limiter.TakeAccountReset(owner, "192.0.2.78").count(), 0);
    EXPECT_EQ(limiter.TakeAccountReset(owner, home).count(), 0);
}

// A flood of resets for one address from many peers rations its mail, but not its owner's device.
TEST(AttemptLimiterTest, ResetsOfOneAddressAreRationedExceptForItsOwnersDevice)
{
    LimiterClock::time_point now {};
    AttemptLimits limits;
    AttemptLimiter limiter(limits, [&] { return now; });
    const std::string owner = "owner@example.com";
    limiter.SignedIn(owner, "198.51.100.1");
    for (int i = 0; i < limits.resetsPerAccountPerHour; ++i)
    {
        EXPECT_EQ(limiter.TakeAccountReset(owner, "192.0.2." + std::to_string(i)).count(), 0);
    }
    EXPECT_GT(limiter.TakeAccountReset(owner, "192.0.2.100").count(), 0);
    EXPECT_EQ(limiter.TakeAccountReset(owner, "198.51.100.1").count(), 0);
    EXPECT_EQ(limiter.TakeAccountReset("other@example.com", "192.0.2.100").count(), 0);
}

TEST(AttemptLimiterTest, AFullTableForgetsItsOldestEntryForANewcomerAndExpiredOnesOnTheWay)
{
    LimiterClock::time_point now {};
    AttemptLimits limits;
    limits.freeAddressFailures = 1;
    limits.freePeerFailures = 1000;
    limits.freeNetworkFailures = 1000;
    limits.maxEntries = 4;
    AttemptLimiter limiter(limits, [&] { return now; });
    for (int i = 0; i < 4; ++i)
    {
        limiter.SignInFailed("a" + std::to_string(i), "peer");
        limiter.SignInFailed("a" + std::to_string(i), "peer");
        EXPECT_EQ(limiter.SignInWait("a" + std::to_string(i), "peer").count(), 1);
    }
    limiter.SignInFailed("new", "peer");
    limiter.SignInFailed("new", "peer");
    EXPECT_EQ(limiter.SignInWait("new", "peer").count(), 1);
    // a0 made room; the others are still counted.
    EXPECT_EQ(limiter.SignInWait("a0", "peer").count(), 0);
    EXPECT_EQ(limiter.SignInWait("a1", "peer").count(), 1);
    // Forgotten after a quiet quarter of an hour.
    now += limits.forgetAfter + std::chrono::seconds(1);
    EXPECT_EQ(limiter.SignInWait("a1", "peer").count(), 0);
    limiter.SignInFailed("new", "peer");
    limiter.SignInFailed("new", "peer");
    EXPECT_EQ(limiter.SignInWait("new", "peer").count(), 1);
}

} // namespace
} // namespace account_server::testing
