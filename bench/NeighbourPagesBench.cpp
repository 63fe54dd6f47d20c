// What the AR lesson's look for a page of another lesson costs: the chapter's pages loaded from
// the training cache (once per lesson, on the tracker's worker, the first time no page of the
// lesson has been in view for a second), and one pass of the recogniser over a 1280 x 720 camera
// picture against them (at most once a second, on the worker, after that frame's own search), on
// the empty table and on a page of another lesson. The main thread never waits for either.
//
// Needs the generated book and its training cache: scripts/generate-content.sh BUILD (the
// benchmark reads BUILD/content/resources/Book, or the folder in SG_BOOK).
//   build/bench/NeighbourPagesBench
#include "platform/tracking/PageRecogniser.h"
#include "platform/tracking/TargetSet.h"
#include "platform/tracking/VirtualCamera.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path Book()
{
    const char* chosen = std::getenv("SG_BOOK");
    return chosen != nullptr ? std::filesystem::path(chosen)
                             : std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";
}

std::shared_ptr<const engine::TargetSet> Chapter()
{
    const std::filesystem::path folder = Book() / "Pirate/Family";
    return engine::TargetSet::Load(folder, { engine::TargetSet::CacheBesideBook(folder) });
}

void BM_NeighbourSetLoad(benchmark::State& state)
{
    size_t bytes = 0;
    size_t pages = 0;
    for (auto _ : state)
    {
        auto set = Chapter();
        bytes = set->MemoryBytes();
        pages = set->Size();
        if (set->TrainedCount() > 0)
        {
            state.SkipWithError("the training cache is not up to date: run scripts/generate-content.sh");
            return;
        }
    }
    state.counters["pages"] = double(pages);
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_NeighbourSetLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): 1 a page of lesson 3 lies under the camera, 0 the table is bare.
void BM_NeighbourPass(benchmark::State& state)
{
    engine::VirtualCamera camera(Book().string(), 1280, 720);
    camera.SetCameraNoise(true);
    if (state.range(0) != 0 && !camera.ShowPage("Pirate/Family/2/5").IsOk())
    {
        state.SkipWithError("no book: run scripts/generate-content.sh");
        return;
    }
    const engine::Texture frame = camera.Render(1.0);
    engine::PageRecogniser recogniser(Chapter());
    size_t found = 0;
    for (auto _ : state)
    {
        found = recogniser.Recognise(frame).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_NeighbourPass)->Arg(0)->Arg(1)->ArgName("anotherLessonsPage")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
