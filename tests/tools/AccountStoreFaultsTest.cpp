// The store meeting a database that went away between requests, in the PostgreSQL run: every
// connection the server holds cut, and a cluster of the test's own restarted.
#include "ServerFixture.h"
#include "platform/testing/TempDir.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace account_server::testing {
namespace {

const std::string kEmail = "ana@example.com";
const std::string kPassword = "correct horse";

// Ends every connection to the test's database but the one that asks.
std::string CutEveryConnection()
{
    const std::string url = TestDatabase();
    const std::size_t start = url.find(":///") + 4;
    const std::string database = url.substr(start, url.find('?') - start);
    return RunOnCluster(*ClusterOfThisRun(),
                        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                            database + "' AND pid <> pg_backend_pid()");
}

class StoreFaultsTest : public ServerTest
{
protected:
    // Signs in and adds a profile; then, `rounds` times: fills the pool with connections (requests
    // at once), runs `fault`, which leaves them all stale, and expects every request at once after
    // it, reads and writes, to be answered.
    void ExpectServedAcross(const std::function<bool()>& fault, int rounds)
    {
        ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
        const ProfileRecord child { 1, 0, "Léo", 1, Progress { 2, 1, 1, 1, 1, 1 } };
        ASSERT_EQ(Post("addProfile", ProfileForm(kEmail, child)).Errcode(), 0);
        for (int round = 0; round < rounds; ++round)
        {
            SCOPED_TRACE(round);
            std::vector<ApiReply> before(8);
            RunTogether(8, [&](int i) { before[i] = Post("get_profiles", { { "email", kEmail } }); });
            for (const ApiReply& reply : before)
            {
                ASSERT_EQ(reply.Errcode(), 0) << reply.body;
            }
            ASSERT_TRUE(fault());
            std::vector<ApiReply> after(8);
            RunTogether(8, [&](int i) {
                after[i] = i % 2 == 0 ? Post("get_profiles", { { "email", kEmail } })
                                      : Post("updateProfile", ProfileForm(kEmail, child));
            });
            for (const ApiReply& reply : after)
            {
                EXPECT_EQ(reply.status, 200) << reply.body;
                EXPECT_EQ(reply.Errcode(), 0) << reply.body;
            }
        }
        // The session and the account came through.
        EXPECT_EQ(Profiles(kEmail).size(), 1u);
        EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 0);
    }
};

TEST_F(StoreFaultsTest, ConnectionsCutBetweenRequestsFailNoneOfTheNext)
{
    if (TestDatabase().empty())
    {
        GTEST_SKIP() << "a PostgreSQL fault: this runs in the postgres. run";
    }
    ExpectServedAcross([] { return CutEveryConnection().empty(); }, 3);
}

// A PostgreSQL cluster of the test's own, which it may restart without disturbing the others.
class OwnCluster
{
public:
    OwnCluster() { m_started = Script("start") && !Value("host").empty(); }
    ~OwnCluster() { Script("stop"); }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    bool Started() const { return m_started; }
    bool Restart() const { return Script("restart"); }
    std::string Url() const
    {
        return "postgresql:///postgres?host=" + Value("host") + "&user=" + Value("user");
    }

private:
    bool Script(const std::string& command) const
    {
        const std::string line = "bash '" SG_SOURCE_DIR "/tests/tools/pg-cluster.sh' " + command + " '" +
                                 m_dir.File("cluster.env") + "' > /dev/null";
        return std::system(line.c_str()) == 0;
    }
    std::string Value(const std::string& key) const
    {
        const std::string text = engine::testing::ReadFileBytes(m_dir.File("cluster.env"));
        const std::size_t at = text.find(key + "=");
        return at == std::string::npos
                   ? std::string()
                   : text.substr(at + key.size() + 1, text.find('\n', at) - at - key.size() - 1);
    }

    engine::testing::TempDir m_dir { "own-cluster" };
    bool m_started { false };
};

TEST_F(StoreFaultsTest, ARestartOfTheDatabaseBetweenRequestsFailsNoneOfTheNext)
{
    if (TestDatabase().empty())
    {
        GTEST_SKIP() << "a PostgreSQL fault: this runs in the postgres. run";
    }
    const OwnCluster cluster;
    ASSERT_TRUE(cluster.Started());
    ServerSettings settings = TestSettings(DataFolder());
    settings.database = cluster.Url();
    Restart(settings);
    ExpectServedAcross([&] { return cluster.Restart(); }, 2);
}

} // namespace
} // namespace account_server::testing
