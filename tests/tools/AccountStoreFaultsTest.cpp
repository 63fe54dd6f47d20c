// The store meeting a database that went away between requests: in the PostgreSQL run, every
// connection the server holds is cut, as a restart of the database cuts them.
#include "ServerFixture.h"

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

using StoreFaultsTest = ServerTest;

TEST_F(StoreFaultsTest, ConnectionsCutBetweenRequestsFailNoneOfTheNext)
{
    if (TestDatabase().empty())
    {
        GTEST_SKIP() << "a PostgreSQL fault: this runs in the postgres. run";
    }
    ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
    const ProfileRecord child { 1, 0, "Léo", 1, Progress { 2, 1, 1, 1, 1, 1 } };
    ASSERT_EQ(Post("addProfile", ProfileForm(kEmail, child)).Errcode(), 0);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        // Requests at once fill the pool with connections, which then all go stale together.
        std::vector<ApiReply> before(8);
        RunTogether(8, [&](int i) { before[i] = Post("get_profiles", { { "email", kEmail } }); });
        for (const ApiReply& reply : before)
        {
            ASSERT_EQ(reply.Errcode(), 0) << reply.body;
        }
        ASSERT_EQ(CutEveryConnection(), "");
        // Each request after the cut is answered, whether alone or beside others.
        EXPECT_EQ(Post("get_profiles", { { "email", kEmail } }).Errcode(), 0);
        ASSERT_EQ(CutEveryConnection(), "");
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
    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 0);
}

} // namespace
} // namespace account_server::testing
