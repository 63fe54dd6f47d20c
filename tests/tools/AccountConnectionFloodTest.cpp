// One address cannot take the connections everyone else needs: past its cap its connections are
// closed on accepting, and the last tenth of the server's connections is kept for addresses that
// have none. The clients are several loopback addresses of this one process.
#include "RawSocket.h"
#include "ServerFixture.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <gtest/gtest.h>

namespace account_server::testing {
namespace {

const std::string kEmail = "ana@example.com";
const std::string kPassword = "correct horse";

class ConnectionFloodTest : public ServerTest
{
protected:
    void Start(std::size_t maxConnections, std::size_t perAddress)
    {
        ServerSettings settings = TestSettings(DataFolder());
        settings.limits.maxConnections = maxConnections;
        settings.limits.maxConnectionsPerAddress = perAddress;
        settings.attemptLimits = Unlimited();
        Restart(settings);
        ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    }
    int Port() const { return m_server->Port(); }
    // A whole sign-in on the connection: whether it was answered, signed in.
    static bool SignsIn(RawSocket& client)
    {
        const std::string body = EncodeForm({ { "email", kEmail }, { "password", kPassword } });
        if (!client.IsOpen() || !client.Send(FormRequest("login", body)))
        {
            return false;
        }
        const RawReply reply = client.Read();
        return reply.status == 200 && reply.Errcode() == 0;
    }
    // Opens `count` connections from `from` and signs in on each; how many were served. The
    // connections stay open (kept alive) in `into`.
    int OpenAndSignIn(const char* from, int count, std::deque<RawSocket>& into)
    {
        int served = 0;
        for (int i = 0; i < count; ++i)
        {
            into.emplace_back(Port(), from);
            served += SignsIn(into.back()) ? 1 : 0;
        }
        return served;
    }
};

TEST_F(ConnectionFloodTest, AnAddressPastItsCapIsRefusedAndTheLastTenthIsKeptForNewAddresses)
{
    Start(100, 64);
    std::deque<RawSocket> open;
    // One address: its cap.
    EXPECT_EQ(OpenAndSignIn("127.0.0.1", 70, open), 64);
    // A second one takes what is left before the kept tenth: 90 open in all.
    EXPECT_EQ(OpenAndSignIn("127.0.0.3", 40, open), 26);
    // Addresses without a connection still get in, up to the whole limit.
    for (int i = 0; i < 10; ++i)
    {
        const std::string from = "127.0.1." + std::to_string(i + 1);
        EXPECT_EQ(OpenAndSignIn(from.c_str(), 2, open), 1) << from;
    }
    EXPECT_EQ(OpenAndSignIn("127.0.2.1", 1, open), 0) << "the whole limit is in use";
    // Closing connections gives their address its room back.
    for (int i = 0; i < 70; ++i)
    {
        open.pop_front();
    }
    std::deque<RawSocket> again;
    bool served = false;
    for (int attempt = 0; attempt < 100 && !served; ++attempt)
    {
        // The server notices the closed connections as it reads them: the first attempts may
        // still find the limit in use.
        again.emplace_back(Port(), "127.0.0.1");
        served = SignsIn(again.back());
    }
    EXPECT_TRUE(served);
}

TEST_F(ConnectionFloodTest, TheSoftOpenFileLimitIsRaisedToTheHardOneAtStart)
{
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max <= 512)
    {
        GTEST_SKIP() << "the hard open-file limit is too low to tell";
    }
    rlimit lowered = limit;
    lowered.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    Start(10000, 64);
    rlimit now {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &now), 0);
    EXPECT_EQ(now.rlim_cur, limit.rlim_max);
}

// 12,000 slow connections from one address, each with a request begun and never finished, while
// twenty ordinary clients sign in from their own addresses.
TEST_F(ConnectionFloodTest, TwelveThousandSlowConnectionsFromOneAddressLeaveOrdinarySignInsServed)
{
    constexpr int kFlood = 12000;
    constexpr int kOrdinary = 20;
    ASSERT_TRUE(AllowOpenFiles(kFlood + 2000)) << "needs " << kFlood + 2000 << " open files";
    Start(10000, 64);
    std::vector<RawSocket> flood;
    flood.reserve(kFlood);
    int connected = 0;
    for (int i = 0; i < kFlood; ++i)
    {
        flood.emplace_back(Port(), "127.0.0.1");
        // The server may have closed it already; what matters is that the client holds it.
        flood.back().Send("POST /Api/login HTTP/1.1\r\nHost: x\r\n");
        connected += flood.back().IsOpen() ? 1 : 0;
    }
    EXPECT_EQ(connected, kFlood);
    const auto start = std::chrono::steady_clock::now();
    int served = 0;
    for (int i = 0; i < kOrdinary; ++i)
    {
        const std::string from = "127.0.3." + std::to_string(i + 1);
        RawSocket client(Port(), from.c_str());
        served += SignsIn(client) ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ordinary sign-ins served beside %d slow connections from one address: %d of %d in %.2f s\n",
                kFlood, served, kOrdinary, seconds);
    EXPECT_EQ(served, kOrdinary);
}

} // namespace
} // namespace account_server::testing
