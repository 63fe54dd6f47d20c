// The classic lesson launch's content frame: LoadExercices waits one frame, then loads an
// exercise's 12 page sounds (1 s, 22050 Hz mono WAV) and 12 page-text pictures (1024x256 PNG)
// synchronously in one frame, with its log lines. Measured is that frame, in a headless world.
//   WarmStore    every asset already kept by the store (the second launch of the same lesson)
//   WarmOsCache  the store's assets released before each frame, so every file is decoded again,
//                read from the operating system's file cache
//   Cold         the same, with the files evicted from the file cache first, so they come from disk
//   Memory       one load into a fresh world: the decoded sample and pixel bytes it holds, and the
//                process's resident-set growth over the load (current and peak)
// The load decodes on helper threads besides the main one: the frame figures are wall time.
// With SG_BOOK_CONTENT naming a generated content folder (<build>/content/resources), the two frame
// benchmarks also run on the sample book's exercise (spoken pages of their own lengths).
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Log.h"
#include "platform/testing/ContentFixtures.h"
#include "platform/testing/FileCache.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kPages = 12;
constexpr int kWidth = 1024;
constexpr int kHeight = 256;
constexpr const char* kExercise = "Learning/English/Pirate/Crew/2";

const engine::testing::TempFolder& Content()
{
    static const auto folder = [] {
        auto made = std::make_unique<engine::testing::TempFolder>("load-exercices-bench");
        if (!engine::testing::WriteExercise(*made / kExercise, kPages, engine::testing::AudioFileFormat::Wav,
                                            kWidth, kHeight))
        {
            std::fprintf(stderr, "cannot write the benchmark content\n");
            std::abort();
        }
        return made;
    }();
    return *folder;
}

class Runner : public engine::Component
{};

// A world on the benchmark content with a menu object to run the loader's routines.
struct Menu
{
    explicit Menu(std::string contentPath = Content().Path().string(), bool fixture = true)
        : world(engine::testing::TestWorldOptions { .contentPath = std::move(contentPath) }), fixture(fixture)
    {
        GB::ResetForNewRun();
        world.Scenes().Register("Menu", [this](engine::Scene& scene) {
            runner = &scene.CreateObject("menu").AddComponent<Runner>();
        });
        world.Load("Menu");
        engine::Log::SetStderrEnabled(false);
    }
    ~Menu()
    {
        engine::Log::SetStderrEnabled(true);
        GB::ResetForNewRun();
    }
    // Starts the classic loader between frames: its one-frame wait ends in the next frame, which
    // is the one that loads.
    void StartLoad()
    {
        runner->StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Crew", 2));
    }
    void LoadFrame() { world.Play(1); }
    bool Check(benchmark::State& state)
    {
        const LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
        bool complete = loader.AudioLesson().size() == kPages && loader.TextLesson().size() == kPages;
        for (const auto& clip : loader.AudioLesson())
        {
            complete =
                complete && clip && clip->SampleCount() > 0 && (!fixture || clip->SampleCount() == 22050);
        }
        if (!complete)
        {
            state.SkipWithError("the exercise did not load whole");
        }
        return complete;
    }
    void ReleaseCurrent()
    {
        LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
        auto* store = world.GetRuntime().GetFacility<engine::ResourceStore>();
        for (const auto& clip : loader.AudioLesson())
        {
            store->Release(clip);
        }
        for (const auto& sprite : loader.TextLesson())
        {
            store->Release(std::const_pointer_cast<engine::Texture>(sprite.texture));
        }
        loader.UnloadAll();
    }

    engine::testing::TestWorld world;
    // The benchmark's own pages, whose length is known.
    bool fixture { true };
    Runner* runner { nullptr };
};

enum class Start
{
    // The store keeps every asset.
    WarmStore,
    // The store keeps nothing; the operating system's file cache holds the files.
    WarmOsCache,
    // Nothing keeps anything: the files are read from disk.
    Cold,
};

void RunLoadFrames(benchmark::State& state, Start start, const char* bookContent = nullptr)
{
    std::optional<Menu> world;
    if (bookContent != nullptr)
    {
        world.emplace(bookContent, false);
    }
    else
    {
        world.emplace();
    }
    Menu& menu = *world;
    menu.StartLoad();
    menu.LoadFrame();
    if (!menu.Check(state))
    {
        return;
    }
    const std::string content = bookContent != nullptr ? std::string(bookContent) : Content().Path().string();
    for (auto _ : state)
    {
        state.PauseTiming();
        if (start == Start::WarmStore)
        {
            LessonLanguageManager::INSTANCE().UnloadAll();
        }
        else
        {
            menu.ReleaseCurrent();
        }
        if (start == Start::Cold)
        {
            if (engine::Result<size_t> evicted =
                    engine::testing::EvictFromFileCache(content + "/" + kExercise);
                !evicted)
            {
                state.SkipWithError(evicted.Error().c_str());
                break;
            }
        }
        menu.world.Log().Clear();
        menu.StartLoad();
        state.ResumeTiming();
        menu.LoadFrame();
    }
    menu.Check(state);
    state.SetItemsProcessed(state.iterations() * 2 * kPages);
}

void BM_LoadExercicesFrame_WarmStore(benchmark::State& state)
{
    RunLoadFrames(state, Start::WarmStore);
}

void BM_LoadExercicesFrame_WarmOsCache(benchmark::State& state)
{
    RunLoadFrames(state, Start::WarmOsCache);
}

void BM_LoadExercicesFrame_Cold(benchmark::State& state)
{
    RunLoadFrames(state, Start::Cold);
}

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LoadExercices_Memory(benchmark::State& state)
{
    // The content and the world (its data folder, its preference file) are written before the
    // timed part: it measures the load, not the writing of what it loads.
    Content();
    Menu menu;
    for (auto _ : state)
    {
        long residentBefore = ResidentKiB();
        long peakBefore = PeakResidentKiB();
        menu.StartLoad();
        menu.LoadFrame();
        long residentAfter = ResidentKiB();
        long peakAfter = PeakResidentKiB();
        if (!menu.Check(state))
        {
            return;
        }
        const LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
        double sampleBytes = 0;
        double pixelBytes = 0;
        for (const auto& clip : loader.AudioLesson())
        {
            sampleBytes += static_cast<double>(clip->samples.size() * sizeof(float));
        }
        for (const auto& sprite : loader.TextLesson())
        {
            pixelBytes += static_cast<double>(sprite.texture->pixels.size());
        }
        state.counters["sample_MiB"] = sampleBytes / (1024.0 * 1024.0);
        state.counters["pixel_MiB"] = pixelBytes / (1024.0 * 1024.0);
        state.counters["assets_MiB"] = (sampleBytes + pixelBytes) / (1024.0 * 1024.0);
        state.counters["rss_delta_MiB"] = static_cast<double>(residentAfter - residentBefore) / 1024.0;
        state.counters["peak_rss_delta_MiB"] = static_cast<double>(peakAfter - peakBefore) / 1024.0;
    }
}

} // namespace

// First, and once: the first load in the process is the one whose growth says what an exercise
// costs, before earlier benchmarks have raised the peak or left freed memory to reuse.
BENCHMARK(BM_LoadExercices_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExercicesFrame_WarmStore)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExercicesFrame_WarmOsCache)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExercicesFrame_Cold)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoadExercicesFrame_Book_WarmStore(benchmark::State& state, const char* book)
{
    RunLoadFrames(state, Start::WarmStore, book);
}

void BM_LoadExercicesFrame_Book_WarmOsCache(benchmark::State& state, const char* book)
{
    RunLoadFrames(state, Start::WarmOsCache, book);
}

void BM_LoadExercicesFrame_Book_Cold(benchmark::State& state, const char* book)
{
    RunLoadFrames(state, Start::Cold, book);
}

int main(int argc, char** argv)
{
    if (const char* book = std::getenv("SG_BOOK_CONTENT"))
    {
        benchmark::RegisterBenchmark("BM_LoadExercicesFrame_Book_WarmStore",
                                     BM_LoadExercicesFrame_Book_WarmStore, book)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadExercicesFrame_Book_WarmOsCache",
                                     BM_LoadExercicesFrame_Book_WarmOsCache, book)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadExercicesFrame_Book_Cold", BM_LoadExercicesFrame_Book_Cold, book)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
