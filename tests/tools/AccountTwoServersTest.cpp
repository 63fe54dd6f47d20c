// Two server processes on one PostgreSQL database behind a load balancer, as the README sets
// them up: concurrent registrations, sign-ins and profile writes split across them, none lost,
// none doubled, and the unique address and the profile slots holding between the processes.
#include "ServerFixture.h"
#include "ServerProcess.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace account_server::testing {
namespace {

// A loopback port that was free a moment ago.
int FreePort()
{
    // The port in the address stays zero, so bind lets the kernel pick an unused one and
    // getsockname reads back which. The socket is closed before returning, which frees the port
    // for whoever binds it next.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    // The kernel fills the address in network byte order, so the port has to be swapped before it
    // is printed or joined into a URL.
    return ntohs(address.sin_port);
}

// HAProxy in front of the given ports, as a daemon: started, it is listening.
class LoadBalancer
{
public:
    LoadBalancer(const std::string& folder, const std::vector<int>& ports)
        : m_pidFile(folder + "/haproxy.pid")
    {
        // The port must be known before the configuration is written, because both the bind line
        // and Origin() use it.
        m_port = FreePort();
        const std::string config = folder + "/haproxy.cfg";
        std::ofstream out(config);
        // forwardfor adds the client's address as X-Forwarded-For, which the servers are told to
        // accept from 127.0.0.1. Round robin hands successive requests to alternating servers, so
        // an account registered on one may well sign in on the other.
        out << "global\n    maxconn 1000\n"
               "defaults\n    mode http\n    option forwardfor\n    timeout connect 5s\n"
               "    timeout client 30s\n    timeout server 30s\n"
               "frontend accounts\n    bind 127.0.0.1:"
            << m_port << "\n    default_backend servers\nbackend servers\n    balance roundrobin\n";
        for (std::size_t i = 0; i < ports.size(); ++i)
        {
            out << "    server s" << i << " 127.0.0.1:" << ports[i] << "\n";
        }
        // Closing flushes the stream, so haproxy reads a complete file when it is launched next.
        out.close();
        // With -D the launching process returns once the daemon is in the background, so
        // std::system does not block for the whole test. A rejected configuration or a port that
        // cannot be bound gives a non-zero exit. The single quotes keep a folder with spaces as
        // one argument.
        const std::string command = "haproxy -q -D -f '" + config + "' -p '" + m_pidFile + "'";
        m_started = std::system(command.c_str()) == 0;
    }
    ~LoadBalancer()
    {
        // The daemon has detached from the test, so the pid file is the way to reach it. If it
        // never started there is no number to read and nothing is signalled. Zero and negative
        // values are refused because kill would take them for process groups.
        std::ifstream in(m_pidFile);
        pid_t pid = 0;
        if (in >> pid && pid > 0)
        {
            ::kill(pid, SIGTERM);
        }
    }

    bool Started() const { return m_started; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    std::string m_pidFile;
    int m_port { 0 };
    bool m_started { false };
};

std::string Address(int i)
{
    return "child" + std::to_string(i) + "@example.com";
}

TEST(TwoServersTest, ShareOnePostgresDatabaseBehindALoadBalancer)
{
    if (const auto reason = PostgresUnavailable())
    {
        GTEST_SKIP() << *reason;
    }
    if (TestDatabase().empty())
    {
        GTEST_SKIP() << "two servers share a PostgreSQL database: this runs in the postgres. run";
    }
    // The shell's own lookup exits non-zero when the program is not on the PATH, without running
    // it.
    if (std::system("command -v haproxy > /dev/null") != 0)
    {
        GTEST_SKIP() << "haproxy is not installed (scripts/setup.sh installs it)";
    }
    engine::testing::TempDir dir("two-servers");
    const auto serve = [&](const std::string& name) {
        return std::make_unique<ServerProcess>(std::vector<std::string> {
            "--data", dir.File(name), "--database", TestDatabase(), "--port", "0", "--argon2-ops", "min",
            "--argon2-mem", "min", "--quiet", "--trusted-proxy", "127.0.0.1", "--registrations-per-hour", "0",
            "--resets-per-hour", "0" });
    };
    const auto a = serve("a");
    const auto b = serve("b");
    ASSERT_GT(a->Port(), 0) << a->FirstLine();
    ASSERT_GT(b->Port(), 0) << b->FirstLine();
    // Declared after the servers and so destroyed before them: the balancer stops while both
    // backends still exist.
    LoadBalancer balancer(dir.Path().string(), { a->Port(), b->Port() });
    ASSERT_TRUE(balancer.Started());
    // These bypass the balancer, so that a race can choose which process gets each request.
    const std::string origins[] = { "http://127.0.0.1:" + std::to_string(a->Port()),
                                    "http://127.0.0.1:" + std::to_string(b->Port()) };

    constexpr int kClients = 200;
    // Sized up front so that each thread writes only its own element and no lock is needed.
    std::vector<ApiReply> made(kClients);
    RunTogether(kClients, [&](int i) {
        made[i] = ApiClient(balancer.Origin())
                      .Post("regUser", { { "fname", "C" + std::to_string(i) },
                                         { "lname", "" },
                                         { "email", Address(i) },
                                         { "password", "pw " + std::to_string(i) } });
    });
    // RunTogether joins its threads, so every registration has been answered before the first
    // sign-in is sent.
    std::vector<ApiReply> signedIn(kClients);
    RunTogether(kClients, [&](int i) {
        signedIn[i] =
            ApiClient(balancer.Origin())
                .Post("login", { { "email", Address(i) }, { "password", "pw " + std::to_string(i) } });
    });
    for (int i = 0; i < kClients; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(made[i].Errcode(), 0) << made[i].transportError << made[i].body;
        ASSERT_EQ(signedIn[i].Errcode(), 0) << signedIn[i].body;
        EXPECT_EQ(signedIn[i].json["info"]["fname"], "C" + std::to_string(i));
    }

    // The same address registered on both at once, the same slot added on both, and each
    // server writing other slots of one account: the database decides, whichever process asks.
    constexpr int kRaces = 20;
    std::vector<ApiReply> raced(2 * kRaces);
    RunTogether(2 * kRaces, [&](int i) {
        ApiClient client(origins[i % 2]);
        const std::string email = "race" + std::to_string(i / 2) + "@example.com";
        raced[i] = client.Post(
            "regUser", { { "fname", "R" }, { "lname", "" }, { "email", email }, { "password", "pw" } });
    });
    // Clients 6 and 7 both add slot 0 to child3 under different names, one through each server, so
    // only one of the two may succeed.
    std::vector<ApiReply> slots(2 * kRaces);
    RunTogether(2 * kRaces, [&](int i) {
        const ProfileRecord profile { 0, i % 2, "from " + std::to_string(i % 2), 1,
                                      Progress { i, 1, 1, 1, 1, 1 } };
        // A session opened through the balancer holds on either server.
        slots[i] = ApiClient(origins[i % 2])
                       .Post("addProfile", ProfileForm(Address(i / 2), profile), signedIn[i / 2].Token());
    });
    // Forty writes go to slots 1 to 5 of one account, eight to each. Five is odd while the servers
    // alternate, so both write every slot: client 0 on the first and client 5 on the second both
    // take slot 1. child100 lies outside the accounts 0 to 19 used above, so its slot count stays
    // predictable.
    std::vector<ApiReply> updates(2 * kRaces);
    RunTogether(2 * kRaces, [&](int i) {
        const ProfileRecord profile { 1 + i % 5, 0, "slot", 1, Progress { 2, 2, 2, 2, 2, i } };
        updates[i] = ApiClient(origins[i % 2])
                         .Post("progressUpdateAdd", ProfileForm(Address(100), profile, "pw 100"),
                               signedIn[100].Token());
    });
    for (int race = 0; race < kRaces; ++race)
    {
        SCOPED_TRACE(race);
        // Either side may win, so both orders pass, but two successes or two refusals fail. The
        // loser must get the specific code, 2 for a taken address and 5 for a taken slot.
        const int first = raced[2 * race].Errcode();
        const int second = raced[2 * race + 1].Errcode();
        EXPECT_TRUE((first == 0 && second == 2) || (first == 2 && second == 0)) << first << " " << second;
        const int slotA = slots[2 * race].Errcode();
        const int slotB = slots[2 * race + 1].Errcode();
        EXPECT_TRUE((slotA == 0 && slotB == 5) || (slotA == 5 && slotB == 0)) << slotA << " " << slotB;
    }
    for (const ApiReply& update : updates)
    {
        EXPECT_EQ(update.Errcode(), 0) << update.body;
    }

    // Resets through the balancer land in both servers' outboxes: the requests were split.
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_EQ(ApiClient(balancer.Origin()).Post("forgetPWD", { { "email", Address(i) } }).Errcode(), 0);
    }
    EXPECT_FALSE(engine::testing::ReadFileBytes(dir.File("a/outbox.txt")).empty());
    EXPECT_FALSE(engine::testing::ReadFileBytes(dir.File("b/outbox.txt")).empty());

    // The test opens the database itself, with a third data folder, so these checks read what was
    // stored and not what a server replied.
    auto store = AccountStore::Open(dir.File("check"), TestDatabase());
    ASSERT_TRUE(store.IsOk()) << store.Error();
    const auto check = store.Value()->IntegrityCheck();
    ASSERT_TRUE(check.IsOk()) << check.Error();
    EXPECT_EQ(check.Value(), "ok");
    for (int i = 0; i < kClients; ++i)
    {
        const auto account = store.Value()->FindAccount(Address(i));
        ASSERT_TRUE(account.IsOk() && account.Value()) << i;
        EXPECT_EQ(account.Value()->fname, "C" + std::to_string(i));
    }
    // Forty updates must leave exactly the five slots they named, with no duplicate from two
    // servers writing the same one.
    const auto profiles = store.Value()->Profiles(Address(100));
    ASSERT_TRUE(profiles.IsOk() && profiles.Value());
    EXPECT_EQ(profiles.Value()->size(), 5u);
}

} // namespace
} // namespace account_server::testing
