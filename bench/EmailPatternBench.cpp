// The e-mail check of the sign-in and registration forms: one match of the compiled pattern per
// call, for a typical address, a non-ASCII one, bytes that are not UTF-8, and a long address of
// many labels whose last label fails (the worst the pattern's nested repetition can do here).
#include "classic_menu/UIManager.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void Check(benchmark::State& state, const std::string& address)
{
    bool valid = false;
    for (auto _ : state)
    {
        valid = UIManager::IsValidEmail(address);
        benchmark::DoNotOptimize(valid);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(address.size()));
    state.counters["valid"] = valid ? 1 : 0;
}

void BM_EmailTypical(benchmark::State& state)
{
    Check(state, "first.last@mail.example.org");
}
BENCHMARK(BM_EmailTypical);

void BM_EmailNonAscii(benchmark::State& state)
{
    Check(state, "Zoë.Ångström@exämple.com");
}
BENCHMARK(BM_EmailNonAscii);

void BM_EmailNotUtf8(benchmark::State& state)
{
    Check(state, "jos\xC3@correo.es");
}
BENCHMARK(BM_EmailNotUtf8);

void BM_EmailManyLabelsFailing(benchmark::State& state)
{
    std::string address = "kid@";
    for (int i = 0; i < state.range(0); ++i)
    {
        address += "ab-.";
    }
    Check(state, address + "organisation");
}
BENCHMARK(BM_EmailManyLabelsFailing)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

} // namespace

BENCHMARK_MAIN();
