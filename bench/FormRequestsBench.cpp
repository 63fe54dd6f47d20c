// Round trips of one form POST against the loopback server, each on a fresh connection (the
// server closes after every reply), polled the way the frame loop would.
#include "platform/net/FormRequests.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/SelfSignedCertificate.h"

#include <benchmark/benchmark.h>

namespace {

// Every benchmark here posts these same fields. Several values hold non-ASCII letters or '@',
// which a form encoder must escape, beside plain digits it can copy as they are.
const engine::FormFields kProfileFields {
    { "email", "zoë.ñandú@exämple.com" },
    { "profile_num", "3" },
    { "profile_spriteIdx", "2" },
    { "profile_name", "Zoë" },
    { "profile_isadded", "1" },
    { "pirate_chapter", "1" },
    { "pirate_lesson", "4" },
    { "royaute_chapter", "1" },
    { "royaute_lesson", "0" },
    { "animals_chapter", "2" },
    { "animals_lesson", "1" },
};

// Keeps one request in flight at a time, so an iteration is the latency of one round trip. The
// caller creates the server and the requests object beforehand, which keeps their start-up out of
// the timed loop.
void RoundTrips(benchmark::State& state, engine::testing::LoopbackServer& server,
                engine::FormRequests& requests)
{
    server.SetReply("/Api/updateProfile", 200, R"({"errcode":0,"errmsg":"ok"})");
    for (auto _ : state)
    {
        auto request = requests.Post(server.BaseUrl() + "/Api/updateProfile", kProfileFields);
        // IsDone() is tested before each poll, so a request that is already finished costs no
        // poll.
        while (!request->IsDone())
        {
            requests.PollBlockingForTesting(100);
        }
        if (!request->Error().empty())
        {
            state.SkipWithError(request->Error().c_str());
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            break;
        }
        benchmark::DoNotOptimize(request->Text().data());
    }
}

void BM_FormPostHttp(benchmark::State& state)
{
    auto server = engine::testing::LoopbackServer::StartHttp().Value();
    auto requests = engine::FormRequests::Create({}).Value();
    RoundTrips(state, *server, *requests);
}
BENCHMARK(BM_FormPostHttp)->Unit(benchmark::kMicrosecond);

void BM_FormPostHttps(benchmark::State& state)
{
    auto certificate = engine::testing::SelfSignedCertificate::Generate().Value();
    auto server = engine::testing::LoopbackServer::StartHttps(*certificate).Value();
    // A self-signed certificate has no outside authority behind it, so the client is given the
    // same certificate file the server was started with. Being declared first, the certificate is
    // also destroyed last, after the server and the requests.
    auto requests = engine::FormRequests::Create({ certificate->CertificateFile() }).Value();
    RoundTrips(state, *server, *requests);
}
BENCHMARK(BM_FormPostHttps)->Unit(benchmark::kMicrosecond);

// Requests in flight at once, all completed by the same polls.
void BM_FormPostHttpConcurrent(benchmark::State& state)
{
    auto server = engine::testing::LoopbackServer::StartHttp().Value();
    auto requests = engine::FormRequests::Create({}).Value();
    server->SetReply("/Api/progressUpdateAdd", 200, R"({"errcode":0})");
    for (auto _ : state)
    {
        std::vector<std::shared_ptr<engine::FormRequest>> inFlight;
        for (int i = 0; i < state.range(0); ++i)
        {
            inFlight.push_back(requests->Post(server->BaseUrl() + "/Api/progressUpdateAdd", kProfileFields));
        }
        // Waits for the whole batch through the shared count, so an iteration lasts as long as its
        // slowest request.
        while (requests->InFlightCount() > 0)
        {
            requests->PollBlockingForTesting(100);
        }
    }
    // Items are single requests: 100 iterations with an argument of 6 count as 600, while the time
    // per iteration stays that of the batch.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormPostHttpConcurrent)->Arg(6)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
