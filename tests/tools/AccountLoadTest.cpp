// The server under many clients at once, and stopped or killed while they write.
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "account_server/AccountStore.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>

namespace account_server::testing {
namespace {

using LoadTest = ServerTest;

std::string Address(int i)
{
    return "child" + std::to_string(i) + "@example.com";
}

std::string PasswordOf(int i)
{
    return "password of " + std::to_string(i) + " ✓";
}

TEST_F(LoadTest, TwoHundredConcurrentSignInsAreAllAnsweredAndNoneWrongly)
{
    constexpr int kClients = 200;
    Restart([&] {
        ServerSettings settings = TestSettings(DataFolder());
        settings.threads = 8;
        // Two hundred clients from one address at once.
        settings.attemptLimits = Unlimited();
        settings.limits.maxConnectionsPerAddress = 0;
        return settings;
    }());
    std::vector<ApiReply> registered(kClients);
    RunTogether(kClients, [&](int i) {
        registered[i] = Register(Address(i), PasswordOf(i), "Child " + std::to_string(i));
    });
    for (int i = 0; i < kClients; ++i)
    {
        ASSERT_EQ(registered[i].Errcode(), 0)
            << i << ": " << registered[i].transportError << registered[i].body;
    }

    // Every fifth client gives the password of its neighbour, which must not open either account.
    const auto wrong = [](int i) { return i % 5 == 0; };
    std::vector<ApiReply> replies(kClients);
    RunTogether(kClients, [&](int i) { replies[i] = Login(Address(i), PasswordOf(wrong(i) ? i + 1 : i)); });
    for (int i = 0; i < kClients; ++i)
    {
        SCOPED_TRACE(i);
        const ApiReply& reply = replies[i];
        ASSERT_EQ(reply.status, 200) << reply.transportError;
        if (wrong(i))
        {
            EXPECT_EQ(reply.Errcode(), 1);
            EXPECT_FALSE(reply.json.contains("info"));
            continue;
        }
        ASSERT_EQ(reply.Errcode(), 0) << reply.body;
        EXPECT_EQ(reply.json["info"]["email"], Address(i));
        EXPECT_EQ(reply.json["info"]["pass"], PasswordOf(i));
        EXPECT_EQ(reply.json["info"]["fname"], "Child " + std::to_string(i));
    }
}

// Writers that each own one account and rewrite its first profile with a rising number, every
// progress value and the name set from it, so that a torn write would show as unequal values.
class Writers
{
public:
    static constexpr int kWriters = 12;
    static constexpr int kWritesEach = 40;

    // Registers the writers' accounts, signs each in and adds its first profile; false on any
    // refusal.
    bool Seed(const std::string& origin)
    {
        ApiClient client(origin);
        for (int w = 0; w < kWriters; ++w)
        {
            const ApiReply made = client.Post("regUser", { { "fname", "W" },
                                                           { "lname", "" },
                                                           { "email", Address(w) },
                                                           { "password", PasswordOf(w) } });
            m_tokens[w] =
                client.Post("login", { { "email", Address(w) }, { "password", PasswordOf(w) } }).Token();
            const ApiReply added = client.Post("addProfile", ProfileForm(Address(w), Record(0)), m_tokens[w]);
            if (made.Errcode() != 0 || added.Errcode() != 0)
            {
                return false;
            }
        }
        return true;
    }

    // Writes from every writer at once. Writer 0 runs `interrupt` after half of its own writes
    // were answered, while the others keep sending, and then sends the rest of its own, so
    // that some writes are certain to meet the interrupted server.
    void Run(const std::string& origin, const std::function<void()>& interrupt)
    {
        RunTogether(kWriters, [&](int w) {
            ApiClient client(origin);
            for (int k = 1; k <= kWritesEach; ++k)
            {
                // The upload form, password included, so the hash is part of the load.
                const ApiReply reply = client.Post(
                    "progressUpdateAdd", ProfileForm(Address(w), Record(k), PasswordOf(w)), m_tokens[w]);
                if (reply.Errcode() == 0)
                {
                    std::lock_guard lock(m_mutex);
                    m_lastAcknowledged[w] = k;
                    ++m_acknowledged;
                }
                if (w == 0 && k == kWritesEach / 2)
                {
                    interrupt();
                }
            }
        });
    }

    // Checks what the store holds against what was acknowledged.
    void ExpectConsistent(const std::string& dataFolder) const
    {
        auto store = AccountStore::Open(dataFolder, TestDatabase());
        ASSERT_TRUE(store.IsOk()) << store.Error();
        const auto check = store.Value()->IntegrityCheck();
        ASSERT_TRUE(check.IsOk()) << check.Error();
        EXPECT_EQ(check.Value(), "ok");
        int acknowledged = 0;
        for (int w = 0; w < kWriters; ++w)
        {
            SCOPED_TRACE(w);
            const auto profiles = store.Value()->Profiles(Address(w));
            ASSERT_TRUE(profiles.IsOk() && profiles.Value());
            ASSERT_EQ(profiles.Value()->size(), 1u);
            const ProfileRecord& stored = profiles.Value()->front();
            const int k = stored.progress.pirateChapter;
            EXPECT_EQ(stored, Record(k));
            // Writes after the last acknowledged one may have landed unanswered, never fewer.
            EXPECT_GE(k, m_lastAcknowledged[w]);
            acknowledged += m_lastAcknowledged[w] > 0 ? 1 : 0;
        }
        EXPECT_GT(acknowledged, 0);
    }

    int Acknowledged() const
    {
        std::lock_guard lock(m_mutex);
        return m_acknowledged;
    }

private:
    static ProfileRecord Record(int k)
    {
        return ProfileRecord { 0, k, "write " + std::to_string(k), 1, Progress { k, k, k, k, k, k } };
    }

    mutable std::mutex m_mutex;
    int m_acknowledged { 0 };
    int m_lastAcknowledged[kWriters] = {};
    std::string m_tokens[kWriters];
};

TEST_F(LoadTest, StoppedInTheMiddleOfWritesLeavesEveryAnsweredWriteAndNoTornOne)
{
    Writers writers;
    ASSERT_TRUE(writers.Seed(Origin()));
    writers.Run(Origin(), [&] { m_server->Stop(); });
    EXPECT_LT(writers.Acknowledged(), Writers::kWriters * Writers::kWritesEach);
    m_server.reset();
    writers.ExpectConsistent(DataFolder());

    // And the folder serves again.
    Restart(TestSettings(DataFolder()));
    EXPECT_EQ(Login(Address(3), PasswordOf(3)).Errcode(), 0);
}

TEST_F(LoadTest, KilledInTheMiddleOfWritesLeavesEveryAnsweredWriteAndNoTornOne)
{
    m_server.reset();
    const std::string folder = m_dir.File("killed");
    std::vector<std::string> arguments { "--data", folder,         "--port", "0",      "--argon2-ops",
                                         "min",    "--argon2-mem", "min",    "--quiet" };
    if (!TestDatabase().empty())
    {
        arguments.insert(arguments.end(), { "--database", TestDatabase() });
    }
    ServerProcess process(arguments);
    ASSERT_GT(process.Port(), 0) << process.FirstLine();
    const std::string origin = "http://127.0.0.1:" + std::to_string(process.Port());
    Writers writers;
    ASSERT_TRUE(writers.Seed(origin));

    writers.Run(origin, [&] { process.Signal(SIGKILL); });
    EXPECT_EQ(process.Wait(), 128 + SIGKILL);
    EXPECT_LT(writers.Acknowledged(), Writers::kWriters * Writers::kWritesEach);
    writers.ExpectConsistent(folder);
}

} // namespace
} // namespace account_server::testing
