// The reference account server under 50 concurrent clients on loopback: sign-ins per second
// (each one an Argon2id verification at the cost in the arguments) and the latency of
// "updateProfile" (a committed write, no hashing). Each client keeps its connection alive as the
// app's transfer library does. The first two benchmarks run the server in-process on SQLite;
// the "Processes" ones run the real program (or the one SG_BENCH_SERVER_EXE names), one or two
// processes, on SQLite or on a throw-away PostgreSQL cluster, the clients taking the processes in
// turn. All report wall time. The last ones time the limiter's calls with its tables full.
#include "../tests/tools/ServerProcess.h"
#include "account_server/AccountServer.h"
#include "account_server/AttemptLimiter.h"
#include "platform/testing/SelfSignedCertificate.h"
#include "platform/testing/TempDir.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <httplib.h>
#include <latch>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace {

using account_server::AccountServer;
using account_server::HashCost;

constexpr int kClients = 50;

std::string Address(int i)
{
    return "client" + std::to_string(i) + "@example.com";
}

// The address as a form value: '@' is the only character in it that needs escaping.
std::string EncodedAddress(int i)
{
    std::string address = Address(i);
    address.replace(address.find('@'), 1, "%40");
    return address;
}

std::string UpdateForm(int client, int k)
{
    const std::string n = std::to_string(k % 5 + 1);
    return "email=" + EncodedAddress(client) + "&profile_num=0&profile_spriteIdx=" + n +
           "&profile_name=Zo%C3%AB&profile_isadded=1&pirate_chapter=" + n + "&pirate_lesson=" + n +
           "&royaute_chapter=1&royaute_lesson=1&animals_chapter=1&animals_lesson=1";
}

std::string LoginForm(int client)
{
    return "email=" + EncodedAddress(client) + "&password=password%20" + std::to_string(client);
}

HashCost CostOf(int64_t argument)
{
    return argument == 0 ? account_server::MinHashCost() : account_server::InteractiveHashCost();
}

// Runs `body(client)` on kClients threads released together; returns the wall time in seconds.
template <class Body> double RunClients(const Body& body)
{
    std::latch start(kClients + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
    {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            body(i);
        });
    }
    const auto begin = std::chrono::steady_clock::now();
    start.arrive_and_wait();
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The session header of each client's account: empty from a server that hands out none.
using Sessions = std::vector<httplib::Headers>;

// Registers kClients accounts, signs each in and adds a profile in slot 0; false on a refusal.
template <class MakeClient> bool SetUpAccounts(const MakeClient& makeClient, Sessions& sessions)
{
    sessions.assign(kClients, {});
    std::atomic<int> failures { 0 };
    RunClients([&](int i) {
        auto client = makeClient(i);
        const auto made = client->Post("/Api/regUser",
                                       "fname=C&lname=&email=" + EncodedAddress(i) + "&password=password%20" +
                                           std::to_string(i),
                                       "application/x-www-form-urlencoded");
        const auto signedIn = client->Post("/Api/login", LoginForm(i), "application/x-www-form-urlencoded");
        if (signedIn)
        {
            const nlohmann::json json = nlohmann::json::parse(signedIn->body, nullptr, false);
            if (json.is_object() && json.contains("info") && json["info"].contains("session_token"))
            {
                const std::string token = json["info"]["session_token"];
                sessions[i] = httplib::Headers { { "Authorization", "Bearer " + token } };
            }
        }
        const auto added = client->Post("/Api/addProfile", sessions[i], UpdateForm(i, 0),
                                        "application/x-www-form-urlencoded");
        failures += (!made || made->body.find("\"errcode\":0") == std::string::npos || !added ||
                     added->body.find("\"errcode\":0") == std::string::npos)
                        ? 1
                        : 0;
    });
    return failures == 0;
}

// A server with kClients accounts, each with a profile in slot 0.
class LoadedServer
{
public:
    LoadedServer(HashCost cost, bool https)
    {
        if (https)
        {
            m_certificate = engine::testing::SelfSignedCertificate::Generate().Value();
        }
        account_server::ServerSettings settings;
        settings.dataFolder = m_dir.File("data");
        settings.hashCost = cost;
        settings.certificateFile = https ? m_certificate->CertificateFile() : "";
        settings.keyFile = https ? m_certificate->KeyFile() : "";
        // Every client comes from loopback: the ration of registrations per address would
        // refuse most of the set-up.
        settings.attemptLimits.registrationsPerHour = 0;
        auto started = AccountServer::Start(settings);
        if (!started)
        {
            m_error = started.Error();
            return;
        }
        m_server = std::move(started).Value();
        if (!SetUpAccounts([&](int i) { return Client(i); }, m_sessions))
        {
            m_error = "the accounts could not be set up";
        }
    }

    const std::string& Error() const { return m_error; }
    const Sessions& SessionsOf() const { return m_sessions; }

    std::unique_ptr<httplib::Client> Client(int = 0) const
    {
        const std::string origin =
            (m_certificate ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_server->Port());
        auto client = std::make_unique<httplib::Client>(origin);
        if (m_certificate)
        {
            client->set_ca_cert_path(m_certificate->CertificateFile().c_str());
            client->enable_server_certificate_verification(true);
        }
        client->set_keep_alive(true);
        // As the app's transfer library does by default.
        client->set_tcp_nodelay(true);
        return client;
    }

private:
    engine::testing::TempDir m_dir { "account-bench" };
    std::unique_ptr<engine::testing::SelfSignedCertificate> m_certificate;
    std::unique_ptr<AccountServer> m_server;
    std::string m_error;
    Sessions m_sessions;
};

void Describe(benchmark::State& state, HashCost cost, bool https)
{
    state.counters["argon2_ops"] = static_cast<double>(cost.opsLimit);
    state.counters["argon2_mem_KiB"] = static_cast<double>(cost.memLimitBytes / 1024);
    state.SetLabel(std::string(https ? "https" : "http") + ", Argon2id ops " + std::to_string(cost.opsLimit) +
                   ", mem " + std::to_string(cost.memLimitBytes / 1024) + " KiB, 8 server threads");
}

// Each client signs in `perClient` times, all at once; counts sign-ins per second of wall time.
template <class Server> void MeasureSignIns(benchmark::State& state, const Server& server, int perClient)
{
    std::atomic<int> wrong { 0 };
    double seconds = 0;
    for (auto _ : state)
    {
        const double elapsed = RunClients([&](int i) {
            auto client = server.Client(i);
            for (int k = 0; k < perClient; ++k)
            {
                const auto reply =
                    client->Post("/Api/login", LoginForm(i), "application/x-www-form-urlencoded");
                wrong += (!reply || reply->body.find("\"errcode\":0") == std::string::npos) ? 1 : 0;
            }
        });
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    if (wrong > 0)
    {
        state.SkipWithError("a sign-in failed");
    }
    const double signIns = static_cast<double>(state.iterations()) * kClients * perClient;
    state.counters["signins_per_s"] = signIns / seconds;
}

// Each client rewrites its profile `perClient` times, all at once; the latency of each write.
template <class Server> void MeasureUpdates(benchmark::State& state, const Server& server, int perClient)
{
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> wrong { 0 };
    int k = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        const double elapsed = RunClients([&](int i) {
            auto client = server.Client(i);
            for (int n = 0; n < perClient; ++n)
            {
                const auto begin = std::chrono::steady_clock::now();
                const auto reply = client->Post("/Api/updateProfile", server.SessionsOf()[i],
                                                UpdateForm(i, k + n), "application/x-www-form-urlencoded");
                latencies[i].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                        .count());
                wrong += (!reply || reply->body.find("\"errcode\":0") == std::string::npos) ? 1 : 0;
            }
        });
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        k += perClient;
    }
    if (wrong > 0)
    {
        state.SkipWithError("an update failed");
    }
    std::vector<double> all;
    for (const auto& one : latencies)
    {
        all.insert(all.end(), one.begin(), one.end());
    }
    std::sort(all.begin(), all.end());
    if (!all.empty())
    {
        state.counters["p50_ms"] = all[all.size() / 2];
        state.counters["p90_ms"] = all[all.size() * 9 / 10];
        state.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        state.counters["updates_per_s"] = static_cast<double>(all.size()) / seconds;
    }
}

// Arguments: cost (0 min, 1 interactive), HTTPS (0 or 1), sign-ins per client per iteration.
void BM_SignInsUnder50Clients(benchmark::State& state)
{
    const HashCost cost = CostOf(state.range(0));
    const bool https = state.range(1) != 0;
    LoadedServer server(cost, https);
    if (!server.Error().empty())
    {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    MeasureSignIns(state, server, static_cast<int>(state.range(2)));
    Describe(state, cost, https);
}
BENCHMARK(BM_SignInsUnder50Clients)
    ->Args({ 0, 0, 40 })
    ->Args({ 1, 0, 2 })
    ->Args({ 1, 1, 2 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Arguments: HTTPS (0 or 1), updates per client per iteration. The server hashes at the
// interactive cost it would use in service, though this action never hashes.
void BM_UpdateProfileUnder50Clients(benchmark::State& state)
{
    const HashCost cost = account_server::InteractiveHashCost();
    const bool https = state.range(0) != 0;
    LoadedServer server(cost, https);
    if (!server.Error().empty())
    {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    MeasureUpdates(state, server, static_cast<int>(state.range(1)));
    Describe(state, cost, https);
}
BENCHMARK(BM_UpdateProfileUnder50Clients)
    ->Args({ 0, 20 })
    ->Args({ 1, 20 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A throw-away PostgreSQL cluster for the whole run, made by the tests' script on first use.
class Cluster
{
public:
    static Cluster& Get()
    {
        static Cluster cluster;
        return cluster;
    }
    ~Cluster() { Run("stop"); }

    // A fresh database's URL, or empty (Error() says why).
    std::string Database()
    {
        if (m_host.empty())
        {
            return {};
        }
        const std::string name = "bench_" + std::to_string(++m_made);
        const std::string command = "psql -q 'postgresql:///postgres?host=" + m_host + "&user=" + m_user +
                                    "' -c 'CREATE DATABASE " + name + "' > /dev/null";
        if (std::system(command.c_str()) != 0)
        {
            m_error = "cannot create a database";
            return {};
        }
        return "postgresql:///" + name + "?host=" + m_host + "&user=" + m_user;
    }
    const std::string& Error() const { return m_error; }

private:
    Cluster()
    {
        if (!Run("start"))
        {
            m_error = "the PostgreSQL cluster did not start";
            return;
        }
        const std::string text = engine::testing::ReadFileBytes(m_file.File("cluster.env"));
        const auto value = [&](const std::string& key) {
            const std::size_t at = text.find(key + "=");
            return at == std::string::npos
                       ? std::string()
                       : text.substr(at + key.size() + 1, text.find('\n', at) - at - key.size() - 1);
        };
        m_host = value("host");
        m_user = value("user");
        m_error = m_host.empty() ? "PostgreSQL: " + value("unavailable") : "";
    }
    bool Run(const std::string& what)
    {
        const std::string command = "bash '" SG_SOURCE_DIR "/tests/tools/pg-cluster.sh' " + what + " '" +
                                    m_file.File("cluster.env") + "' > /dev/null";
        return std::system(command.c_str()) == 0;
    }

    engine::testing::TempDir m_file { "account-bench-pg" };
    std::string m_host;
    std::string m_user;
    std::string m_error;
    int m_made { 0 };
};

// One or two server programs on one database (SQLite in a shared folder, or PostgreSQL), at
// the minimum hash cost, with kClients accounts that each have a profile in slot 0.
class ServerFarm
{
public:
    // `cost` is what --argon2-ops and --argon2-mem take.
    ServerFarm(bool postgres, int processes, const std::string& cost = "min")
    {
        std::string database;
        if (postgres)
        {
            database = Cluster::Get().Database();
            if (database.empty())
            {
                m_error = Cluster::Get().Error();
                return;
            }
        }
        for (int p = 0; p < processes; ++p)
        {
            std::vector<std::string> arguments {
                "--data", m_dir.File("data"), "--port", "0",       "--argon2-ops",
                cost,     "--argon2-mem",     cost,     "--quiet", "--registrations-per-hour",
                "0"
            };
            if (!database.empty())
            {
                arguments.insert(arguments.end(), { "--database", database });
            }
            // SG_BENCH_SERVER_EXE names another build of the program to compare with.
            const char* other = std::getenv("SG_BENCH_SERVER_EXE");
            m_processes.push_back(std::make_unique<account_server::testing::ServerProcess>(
                arguments, other != nullptr && *other != '\0' ? other : SG_ACCOUNT_SERVER_EXE));
            if (m_processes.back()->Port() <= 0)
            {
                m_error = "a server did not start: " + m_processes.back()->FirstLine();
                return;
            }
        }
        if (!SetUpAccounts([&](int i) { return Client(i); }, m_sessions))
        {
            m_error = "the accounts could not be set up";
        }
    }

    const std::string& Error() const { return m_error; }
    const Sessions& SessionsOf() const { return m_sessions; }

    // Client i talks to process i modulo the number of processes.
    std::unique_ptr<httplib::Client> Client(int i) const
    {
        const int port = m_processes[static_cast<std::size_t>(i) % m_processes.size()]->Port();
        auto client = std::make_unique<httplib::Client>("http://127.0.0.1:" + std::to_string(port));
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        return client;
    }

private:
    engine::testing::TempDir m_dir { "account-bench-farm" };
    std::vector<std::unique_ptr<account_server::testing::ServerProcess>> m_processes;
    std::string m_error;
    Sessions m_sessions;
};

void DescribeFarm(benchmark::State& state, bool postgres, int processes)
{
    state.SetLabel(std::string(postgres ? "PostgreSQL" : "SQLite") + ", " + std::to_string(processes) +
                   (processes == 1 ? " process" : " processes") + ", http, Argon2id min");
}

// Arguments: store (0 SQLite, 1 PostgreSQL), server processes (1 or 2).
void BM_SignInsUnder50ClientsProcesses(benchmark::State& state)
{
    const bool postgres = state.range(0) != 0;
    const int processes = static_cast<int>(state.range(1));
    ServerFarm farm(postgres, processes);
    if (!farm.Error().empty())
    {
        state.SkipWithError(farm.Error().c_str());
        return;
    }
    MeasureSignIns(state, farm, 40);
    DescribeFarm(state, postgres, processes);
}
BENCHMARK(BM_SignInsUnder50ClientsProcesses)
    ->ArgsProduct({ { 0, 1 }, { 1, 2 } })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Arguments: store (0 SQLite, 1 PostgreSQL), server processes (1 or 2).
void BM_UpdateProfileUnder50ClientsProcesses(benchmark::State& state)
{
    const bool postgres = state.range(0) != 0;
    const int processes = static_cast<int>(state.range(1));
    ServerFarm farm(postgres, processes);
    if (!farm.Error().empty())
    {
        state.SkipWithError(farm.Error().c_str());
        return;
    }
    MeasureUpdates(state, farm, 40);
    DescribeFarm(state, postgres, processes);
}
BENCHMARK(BM_UpdateProfileUnder50ClientsProcesses)
    ->ArgsProduct({ { 0, 1 }, { 1, 2 } })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One client signing in again and again on a kept-alive connection: the time of one sign-in, as
// a person waits for it. Arguments: cost (0 min, 1 interactive), store (0 SQLite, 1 PostgreSQL).
// With SG_BENCH_SERVER_EXE naming a build without sessions, the same figure without them.
void BM_SignInTimeOfOneClientProcess(benchmark::State& state)
{
    const bool postgres = state.range(1) != 0;
    ServerFarm farm(postgres, 1, state.range(0) == 0 ? "min" : "interactive");
    if (!farm.Error().empty())
    {
        state.SkipWithError(farm.Error().c_str());
        return;
    }
    auto client = farm.Client(0);
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        const auto reply = client->Post("/Api/login", LoginForm(0), "application/x-www-form-urlencoded");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        if (!reply || reply->body.find("\"errcode\":0") == std::string::npos)
        {
            state.SkipWithError("a sign-in failed");
            break;
        }
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
    {
        state.counters["p50_ms"] = times[times.size() / 2];
        state.counters["p90_ms"] = times[times.size() * 9 / 10];
    }
    state.SetLabel(std::string(postgres ? "PostgreSQL" : "SQLite") + ", http, Argon2id " +
                   (state.range(0) == 0 ? "min" : "interactive"));
}
BENCHMARK(BM_SignInTimeOfOneClientProcess)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The limiter's calls for one failed sign-in (the wait asked, the failure counted) with a new
// address from a new peer each time, as in a flood. Argument: 1 with every table filled to its
// size first (each call then also makes room), 0 with empty tables.
void BM_LimiterFailedSignInWithTablesFull(benchmark::State& state)
{
    using account_server::AttemptLimiter;
    account_server::LimiterClock::time_point now {};
    const account_server::AttemptLimits limits;
    AttemptLimiter limiter(limits, [&] { return now; });
    const auto peer = [](int i) {
        return std::to_string(10 + (i >> 16)) + "." + std::to_string((i >> 8) & 255) + "." +
               std::to_string(i & 255) + ".1";
    };
    int next = 0;
    if (state.range(0) != 0)
    {
        for (; next < static_cast<int>(limits.maxEntries); ++next)
        {
            const std::string address = "a" + std::to_string(next) + "@example.com";
            limiter.SignInFailed(address, peer(next));
            static_cast<void>(limiter.Take(account_server::PeerAction::Register, peer(next)));
            static_cast<void>(limiter.Take(account_server::PeerAction::Reset, peer(next)));
            static_cast<void>(limiter.TakeAccountReset(address, peer(next)));
        }
    }
    for (auto _ : state)
    {
        const std::string address = "a" + std::to_string(next) + "@example.com";
        const std::string from = peer(next++);
        benchmark::DoNotOptimize(limiter.SignInWait(address, from));
        limiter.SignInFailed(address, from);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "every table full (100,000 entries each)" : "empty tables");
}
BENCHMARK(BM_LimiterFailedSignInWithTablesFull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
