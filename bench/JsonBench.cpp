// Reading a profile list reply the way its handler does: parse, then every member by name.
#include "platform/net/Json.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Commas go before every element but the first, so 0 profiles gives an empty array and 2 gives one
// comma between them. Some numbers are quoted and others bare, so the reader meets both forms.
std::string ProfileListReply(int profiles)
{
    std::string reply = R"({"errcode":0,"info":[)";
    for (int i = 0; i < profiles; ++i)
    {
        reply += (i > 0 ? "," : "");
        reply += R"({"profile_num":")" + std::to_string(i) +
                 R"(","profile_sprite_Idx":2,"profile_name":"Zoë","profile_isadded":"1",)"
                 R"("pirate_chapter":1,"pirate_lesson":"4","royaute_chapter":1,"royaute_lesson":0,)"
                 R"("animals_chapter":"2","animals_lesson":1})";
    }
    return reply + "]}";
}

void BM_JsonReadProfileList(benchmark::State& state)
{
    const std::string reply = ProfileListReply(6);
    // The members read as integers; profile_name is text and is read separately below.
    const char* const members[] = { "profile_num",    "profile_sprite_Idx", "profile_isadded",
                                    "pirate_chapter", "pirate_lesson",      "royaute_chapter",
                                    "royaute_lesson", "animals_chapter",    "animals_lesson" };
    for (auto _ : state)
    {
        // The document is built and destroyed inside the loop, so the timing covers its parse, the
        // reads and its release. With 6 profiles and 9 names, that is 54 integer reads plus
        // errcode.
        const engine::Json document = engine::Json::Parse(reply);
        std::int64_t sum = document.Member("errcode").Int();
        for (const engine::Json& profile : document.Member("info").Elements())
        {
            for (const char* name : members)
            {
                sum += profile.Member(name).Int();
            }
            benchmark::DoNotOptimize(profile.Member("profile_name").Text());
        }
        // Using the sum keeps the compiler from dropping the reads that feed it.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_JsonReadProfileList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
