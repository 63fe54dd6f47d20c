// Loading the whole book's trained pages from their cache files, every file checked (counts
// against the picture, checksum of the whole file): warm, and cold (the cache files and the
// pictures evicted from the page cache first), on one thread and on all cores (wall time).
//
// Needs the generated book: scripts/generate-content.sh BUILD (or the book in SG_BOOK); the cache
// beside it is brought up to date before the first run.
#include "platform/runtime/UsableCores.h"
#include "platform/tracking/TargetSet.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

std::filesystem::path Book()
{
    const char* chosen = std::getenv("SG_BOOK");
    return chosen != nullptr ? std::filesystem::path(chosen)
                             : std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";
}

void Evict(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
        {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

void BM_LoadBookFromCache(benchmark::State& state, bool cold, bool allCores)
{
    const std::filesystem::path book = Book();
    const std::filesystem::path cache = engine::TargetSet::DefaultCache(book);
    const int threads = allCores ? int(engine::UsableCoreCount()) : 1;
    static const bool ready =
        engine::TargetSet::BuildCache(book, { cache, int(engine::UsableCoreCount()) }).IsOk();
    if (!ready)
    {
        state.SkipWithError("the book's cache cannot be built");
        return;
    }
    size_t pages = 0;
    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            Evict(cache);
            Evict(book);
            state.ResumeTiming();
        }
        auto set = engine::TargetSet::Load(book, { cache, threads });
        if (set->TrainedCount() != 0)
        {
            state.SkipWithError("a page was trained: the cache was not read");
            return;
        }
        pages = set->Size();
    }
    state.counters["pages"] = double(pages);
    state.counters["threads"] = threads;
}
BENCHMARK_CAPTURE(BM_LoadBookFromCache, warm_one_thread, false, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBookFromCache, warm_all_cores, false, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBookFromCache, cold_one_thread, true, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBookFromCache, cold_all_cores, true, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
