// The app as a user starts it: one whole process, from exec to its exit after the first frame
// (headless, the generated book), wall time, with the binary and the content in the page cache.
// Two starts: the everyday one, on the data folder an earlier run left, and the very first, which
// also creates the preference database and the sealed key, flushed to disk. 30 runs each; min,
// median and max, since a start that is slow only now and then (a device probe that waits) shows
// in the spread, not in the mean.
#include "platform/testing/TempFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool RunAppOnce(const std::string& dataFolder)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(SG_APP_EXE, SG_APP_EXE, "--headless", "--frames", "1", "--data", dataFolder.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_AppStartOnAnEarlierRunsDataFolder(benchmark::State& state)
{
    engine::testing::TempFolder data("app-start");
    if (!RunAppOnce(data.Path().string()))
    {
        state.SkipWithError("the app did not start and end cleanly");
        return;
    }
    for (auto _ : state)
    {
        if (!RunAppOnce(data.Path().string()))
        {
            state.SkipWithError("the app did not start and end cleanly");
            return;
        }
    }
}

void BM_AppFirstStartOnAFreshDataFolder(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        engine::testing::TempFolder data("app-start");
        state.ResumeTiming();
        if (!RunAppOnce(data.Path().string()))
        {
            state.SkipWithError("the app did not start and end cleanly");
            return;
        }
    }
}

double Min(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}

double Max(const std::vector<double>& runs)
{
    return *std::max_element(runs.begin(), runs.end());
}

void ThirtyRuns(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(30)
        ->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max)
        ->DisplayAggregatesOnly(true);
}

BENCHMARK(BM_AppStartOnAnEarlierRunsDataFolder)->Apply(ThirtyRuns);
BENCHMARK(BM_AppFirstStartOnAFreshDataFolder)->Apply(ThirtyRuns);

} // namespace

BENCHMARK_MAIN();
