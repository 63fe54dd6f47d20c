// The page recogniser on camera-like views of the book, against the plain ORB recogniser it must
// beat. Each evaluation benchmark runs its fixed set of views once and reports, as counters,
// recall per kind of view, wrong pages, corner error (share of the page's diagonal) and the
// median and 95th percentile of the per-view time; "cold" means every view is recognised on its
// own, with nothing followed from a frame before.
//
// Needs the generated book: scripts/generate-content.sh BUILD (the benchmark reads
// BUILD/content/resources/Book, or the folder in SG_BOOK).
//   build-bench/bench/RecogniserBench                       # all cores
//   taskset -c 0,1 build-bench/bench/RecogniserBench        # two cores
#include "platform/runtime/UsableCores.h"
#include "platform/testing/TempFolder.h"
#include "platform/tracking/EvaluationViews.h"
#include "platform/tracking/PageRecogniser.h"
#include "platform/tracking/PlainOrbRecogniser.h"
#include "platform/tracking/TargetSet.h"
#include "platform/tracking/VirtualCamera.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <time.h>

namespace {

std::filesystem::path Book()
{
    const char* chosen = std::getenv("SG_BOOK");
    return chosen != nullptr ? std::filesystem::path(chosen)
                             : std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";
}

constexpr const char* kChapter = "Pirate/Family";
// Views of each kind for our recogniser; the plain one, at a second or more a view, gets fewer.
constexpr int kViewsPerKind = 40;

// The cores this process may run on (taskset narrows them), not the machine's.
int Cores()
{
    return int(engine::UsableCoreCount());
}

double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The views of one chapter's pages; with `bookWide`, named as targets of the whole book, and the
// other chapters' pages in them count as pages of the set.
const std::vector<engine::EvaluationView>& Views(bool bookWide, int perKind)
{
    static std::map<std::pair<bool, int>, std::vector<engine::EvaluationView>> made;
    auto& views = made[{ bookWide, perKind }];
    if (views.empty())
    {
        engine::EvaluationPlan plan;
        plan.bookFolder = Book();
        plan.setFolder = kChapter;
        if (bookWide)
        {
            plan.namesFrom = std::filesystem::path();
        }
        plan.seed = 11;
        for (engine::ViewKind kind : engine::kViewKinds)
        {
            plan.counts[kind] = perKind;
        }
        views = engine::MakeEvaluationViews(plan);
    }
    return views;
}

using RecogniseView = std::function<std::vector<engine::RecognisedPage>(const engine::Texture&)>;

void Evaluate(benchmark::State& state, const std::vector<engine::EvaluationView>& views,
              const RecogniseView& recognise)
{
    if (views.empty())
    {
        state.SkipWithError("no views: generate the book first (scripts/generate-content.sh)");
        return;
    }
    std::vector<double> ms;
    std::vector<double> cpuMs;
    std::vector<std::vector<engine::RecognisedPage>> found;
    for (auto _ : state)
    {
        ms.clear();
        cpuMs.clear();
        found.clear();
        for (const auto& view : views)
        {
            auto start = std::chrono::steady_clock::now();
            double cpuStart = ThreadCpuMs();
            found.push_back(recognise(view.frame));
            cpuMs.push_back(ThreadCpuMs() - cpuStart);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    engine::EvaluationScore score = engine::ScoreViews(views, found);
    std::sort(ms.begin(), ms.end());
    state.counters["views"] = double(views.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    // The calling thread's own time: on a busy machine this is what one free core would take
    // (for one thread; with more, the other threads' share is not in it).
    std::sort(cpuMs.begin(), cpuMs.end());
    state.counters["median_cpu_ms"] = cpuMs[cpuMs.size() / 2];
    state.counters["p95_cpu_ms"] = cpuMs[std::min(cpuMs.size() - 1, cpuMs.size() * 95 / 100)];
    state.counters["wrong"] = score.wrong;
    if (!score.wrongViews.empty())
    {
        std::string label = "wrong:";
        for (const std::string& wrong : score.wrongViews)
        {
            label += " [" + wrong + "]";
        }
        state.SetLabel(label);
    }
    state.counters["corner_err_pct"] = score.meanCornerError * 100;
    for (const auto& [kind, counts] : score.kinds)
    {
        if (counts.pages > 0)
        {
            std::string name(engine::ViewKindName(kind));
            std::replace(name.begin(), name.end(), ' ', '_');
            state.counters["recall_" + name] = counts.Recall() * 100;
        }
    }
    // Over the views of every kind: the figures the goals are set in.
    for (int band = 0; band < engine::kTiltBands; ++band)
    {
        state.counters["band_" + std::string(engine::TiltBandName(band))] =
            score.bands[size_t(band)].Recall() * 100;
    }
    state.counters["band_hand"] = score.withHand.Recall() * 100;
}

std::shared_ptr<const engine::TargetSet> CachedSet(const std::filesystem::path& folder, int threads)
{
    return engine::TargetSet::Load(folder, { engine::TargetSet::CacheBesideBook(folder), threads });
}

// Ours, cold frames, on the number of threads given (the calling one included); 60 or 660 targets.
void BM_OursColdViews(benchmark::State& state, bool bookWide)
{
    const int threads = int(state.range(0));
    auto set = CachedSet(bookWide ? Book() : Book() / kChapter, Cores());
    engine::PageRecogniser recogniser(set, { .threads = threads });
    state.counters["targets"] = double(set->Size());
    state.counters["threads"] = threads;
    Evaluate(state, Views(bookWide, kViewsPerKind),
             [&](const engine::Texture& frame) { return recogniser.Recognise(frame); });
}
BENCHMARK_CAPTURE(BM_OursColdViews, chapter60, false)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_OursColdViews, book660, true)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// What each of the recogniser's methods adds: one thread, with one of them turned off (1: the
// few-vote pages, 2: the cover-tolerant likeness, 4: guided matching, 8: direct alignment, 16: the
// wider search of a frame where nothing was found) or the first four (15) or all of them (31).
void BM_OursWithoutMethods(benchmark::State& state, bool bookWide)
{
    auto set = CachedSet(bookWide ? Book() : Book() / kChapter, Cores());
    engine::RecogniserSettings settings { .threads = 1 };
    settings.methods.fewVotePages = (state.range(0) & 1) == 0;
    settings.methods.coverTolerantLikeness = (state.range(0) & 2) == 0;
    settings.methods.guidedMatching = (state.range(0) & 4) == 0;
    settings.methods.directAlignment = (state.range(0) & 8) == 0;
    settings.methods.widerSearch = (state.range(0) & 16) == 0;
    engine::PageRecogniser recogniser(set, settings);
    state.counters["targets"] = double(set->Size());
    Evaluate(state, Views(bookWide, kViewsPerKind),
             [&](const engine::Texture& frame) { return recogniser.Recognise(frame); });
}
BENCHMARK_CAPTURE(BM_OursWithoutMethods, chapter60, false)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Arg(16)
    ->Arg(31)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_OursWithoutMethods, book660, true)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Arg(16)
    ->Arg(31)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// The floor: one thread (OpenCV's own threads inside matching left as they are; see the note).
void BM_PlainOrbColdViews(benchmark::State& state, bool bookWide)
{
    engine::PlainOrbRecogniser floor(bookWide ? Book() : Book() / kChapter);
    state.counters["targets"] = double(floor.Size());
    Evaluate(state, Views(bookWide, int(state.range(0))),
             [&](const engine::Texture& frame) { return floor.Recognise(frame); });
}
BENCHMARK_CAPTURE(BM_PlainOrbColdViews, chapter60, false)
    ->Arg(10)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PlainOrbColdViews, book660, true)
    ->Arg(2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Following a found page on a still camera: time per frame, and how far the corners wander.
void BM_FollowStillCamera(benchmark::State& state, bool bookWide)
{
    engine::VirtualCamera camera(Book());
    if (!camera.ShowPage(std::string(kChapter) + "/2/5",
                         { .tiltDegrees = 30, .turnDegrees = 15, .distance = 1.2f }))
    {
        state.SkipWithError("the page cannot be shown");
        return;
    }
    auto set = CachedSet(bookWide ? Book() : Book() / kChapter, Cores());
    engine::PageRecogniser recogniser(set, { .threads = 1, .searchEveryFrames = 1 << 30 });
    std::vector<engine::Texture> frames;
    for (int i = 0; i < 32; ++i)
    {
        frames.push_back(*camera.Read(i / 30.0).Value().image);
    }
    auto first = recogniser.Follow(frames[0]);
    if (first.size() != 1)
    {
        state.SkipWithError("the page was not found in the first frame");
        return;
    }
    auto settled = recogniser.Follow(frames[1]);
    float wander = 0;
    size_t next = 2;
    for (auto _ : state)
    {
        auto pages = recogniser.Follow(frames[next]);
        next = next + 1 < frames.size() ? next + 1 : 2;
        if (pages.size() != 1 || !pages[0].followed)
        {
            state.SkipWithError("the page was lost or searched for");
            return;
        }
        for (size_t c = 0; c < 4; ++c)
        {
            wander = std::max(wander, (pages[0].pose.corners[c] - settled[0].pose.corners[c]).Length());
        }
    }
    state.counters["corner_wander_px"] = wander;
}
BENCHMARK_CAPTURE(BM_FollowStillCamera, chapter60, false)->Unit(benchmark::kMillisecond);

// Following a page the camera tilts from 10 to 60 degrees and back, a degree a frame: time per
// frame (searches included when the page is lost) and the share of frames it is reported in.
void BM_FollowTiltingPage(benchmark::State& state)
{
    engine::VirtualCamera camera(Book());
    auto set = CachedSet(Book() / kChapter, Cores());
    engine::PageRecogniser recogniser(set, { .threads = 1 });
    std::vector<engine::Texture> frames;
    for (int step = 0; step <= 100; ++step)
    {
        float tilt = 10.0f + float(step <= 50 ? step : 100 - step);
        if (!camera.ShowPage(std::string(kChapter) + "/2/5", { .tiltDegrees = tilt, .turnDegrees = 15 }))
        {
            state.SkipWithError("the page cannot be shown");
            return;
        }
        frames.push_back(*camera.Read(step / 60.0).Value().image);
    }
    size_t next = 0;
    int shown = 0;
    int followed = 0;
    int count = 0;
    for (auto _ : state)
    {
        auto pages = recogniser.Follow(frames[next]);
        next = (next + 1) % frames.size();
        ++count;
        shown += pages.size() == 1 && pages[0].target == "2/5" ? 1 : 0;
        followed += pages.size() == 1 && pages[0].followed ? 1 : 0;
    }
    state.counters["reported_pct"] = 100.0 * shown / std::max(1, count);
    state.counters["followed_pct"] = 100.0 * followed / std::max(1, count);
}
BENCHMARK(BM_FollowTiltingPage)->Unit(benchmark::kMillisecond);

// Training one page picture (cold: nothing cached), one thread.
void BM_TrainPageCold(benchmark::State& state)
{
    auto pages = engine::ListPagePictures(Book() / kChapter);
    size_t next = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        engine::testing::TempFolder root("train-bench");
        std::filesystem::copy_file(pages[next].second, root.Path() / "page.png");
        next = (next + 1) % pages.size();
        state.ResumeTiming();
        auto set = engine::TargetSet::Load(root.Path());
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_TrainPageCold)->Unit(benchmark::kMillisecond);

// Building the whole book's cache from nothing, on all cores (wall time), and the memory each
// trained target holds for recognition.
void BM_TrainBookCold(benchmark::State& state)
{
    size_t targets = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        engine::testing::TempFolder cache("book-cache");
        auto built = engine::TargetSet::BuildCache(Book(), { cache.Path(), Cores() });
        state.PauseTiming();
        auto set = engine::TargetSet::Load(Book(), { cache.Path(), Cores() });
        targets = set->Size();
        bytes = set->MemoryBytes();
        state.ResumeTiming();
        benchmark::DoNotOptimize(built);
    }
    state.counters["targets"] = double(targets);
    state.counters["kib_per_target"] = targets == 0 ? 0 : double(bytes) / 1024.0 / double(targets);
    engine::PlainOrbRecogniser floor(Book() / kChapter);
    state.counters["plain_kib_per_target"] =
        double(floor.MemoryBytes()) / 1024.0 / double(std::max<size_t>(1, floor.Size()));
}
BENCHMARK(BM_TrainBookCold)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
