// Loading one exercise's pages: 12 page sounds (1 s, 22050 Hz mono) and 12 page-text pictures
// (1024x256), the 24 files that the lesson launch loads synchronously in one frame.
//   WarmStore    every asset already kept by the store
//   WarmOsCache  the store's assets released each time, so every file is decoded again from
//                the operating system's file cache
//   Cold         the same, with the files evicted from the file cache before each load
// Arguments: 0 = page sounds in Ogg Vorbis, 1 = in WAV. Loads on the store's workers report wall
// time: the main thread's CPU time leaves out the work. So do cold loads, whose waits for the disk
// take no CPU time.
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Log.h"
#include "platform/testing/ContentFixtures.h"
#include "platform/testing/FileCache.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::testing::AudioFileFormat;

constexpr int PageCount = 12;
constexpr int PictureWidth = 1024;
constexpr int PictureHeight = 256;

std::string Page(int page)
{
    return engine::testing::PageFileName(page);
}

// Exercise "2" holds Ogg Vorbis sounds, exercise "3" WAV; both hold the same pictures.
std::string Exercise(int soundFormat)
{
    return soundFormat == 0 ? "Learning/English/Pirate/Crew/2" : "Learning/English/Pirate/Crew/3";
}

const engine::testing::TempFolder& Content()
{
    static const auto folder = [] {
        auto made = std::make_unique<engine::testing::TempFolder>("resource-bench");
        for (int soundFormat = 0; soundFormat < 2; ++soundFormat)
        {
            if (!engine::testing::WriteExercise(*made / Exercise(soundFormat), PageCount,
                                                soundFormat == 0 ? AudioFileFormat::OggVorbis
                                                                 : AudioFileFormat::Wav,
                                                PictureWidth, PictureHeight))
            {
                std::fprintf(stderr, "cannot write the benchmark content\n");
                std::abort();
            }
        }
        return made;
    }();
    return *folder;
}

struct Pages
{
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    std::vector<std::shared_ptr<engine::Texture>> pictures;
};

Pages LoadPages(engine::ResourceStore& store, const std::string& base, bool sounds, bool pictures)
{
    Pages pages;
    for (int page = 1; page <= PageCount; ++page)
    {
        if (sounds)
        {
            pages.sounds.push_back(store.LoadAudioClip(base + "/Audio/" + Page(page)));
        }
        if (pictures)
        {
            pages.pictures.push_back(store.LoadTexture(base + "/Image/" + Page(page)));
        }
    }
    return pages;
}

void Release(engine::ResourceStore& store, const Pages& pages)
{
    for (const auto& sound : pages.sounds)
    {
        store.Release(sound);
    }
    for (const auto& picture : pages.pictures)
    {
        store.Release(picture);
    }
}

void CheckLoaded(benchmark::State& state, const Pages& pages)
{
    for (const auto& sound : pages.sounds)
    {
        if (!sound || sound->SampleCount() != 22050)
        {
            state.SkipWithError("a page sound did not load");
        }
    }
    for (const auto& picture : pages.pictures)
    {
        if (!picture || picture->width != PictureWidth)
        {
            state.SkipWithError("a page picture did not load");
        }
    }
}

enum class Cache
{
    // The store keeps the assets.
    Store,
    // Only the operating system's file cache keeps the files.
    OsFiles,
    // Nothing: the files are evicted before each load.
    None,
};

void RunPages(benchmark::State& state, bool sounds, bool pictures, Cache cache)
{
    const bool keep = cache == Cache::Store;
    engine::ResourceStore store(Content().Path());
    const std::string base = Exercise(static_cast<int>(state.range(0)));
    // One load first: fills the operating system's file cache, and the store's when kept.
    Pages first = LoadPages(store, base, sounds, pictures);
    CheckLoaded(state, first);
    if (!keep)
    {
        Release(store, first);
    }
    first = {};
    for (auto _ : state)
    {
        if (cache == Cache::None)
        {
            state.PauseTiming();
            engine::Result<size_t> evicted = engine::testing::EvictFromFileCache(Content() / base);
            state.ResumeTiming();
            if (!evicted)
            {
                state.SkipWithError(evicted.Error().c_str());
                break;
            }
        }
        Pages pages = LoadPages(store, base, sounds, pictures);
        benchmark::DoNotOptimize(pages.sounds.data());
        benchmark::DoNotOptimize(pages.pictures.data());
        if (!keep)
        {
            Release(store, pages);
        }
    }
    state.SetItemsProcessed(state.iterations() * ((sounds ? PageCount : 0) + (pictures ? PageCount : 0)));
}

void BM_Load24_WarmStore(benchmark::State& state)
{
    RunPages(state, true, true, Cache::Store);
}

void BM_Load24_WarmOsCache(benchmark::State& state)
{
    RunPages(state, true, true, Cache::OsFiles);
}

void BM_Load24_Cold(benchmark::State& state)
{
    RunPages(state, true, true, Cache::None);
}

void BM_Load12Sounds_WarmOsCache(benchmark::State& state)
{
    RunPages(state, true, false, Cache::OsFiles);
}

void BM_Load12Pictures_WarmOsCache(benchmark::State& state)
{
    RunPages(state, false, true, Cache::OsFiles);
}

// The same 24 files through asynchronous loads on the store's two workers, to the last Poll.
void BM_Load24Async_WarmOsCache(benchmark::State& state)
{
    engine::ResourceStore store(Content().Path());
    const std::string base = Exercise(static_cast<int>(state.range(0)));
    Release(store, LoadPages(store, base, true, true));
    for (auto _ : state)
    {
        std::vector<std::shared_ptr<engine::AudioClipRequest>> sounds;
        std::vector<std::shared_ptr<engine::TextureRequest>> pictures;
        for (int page = 1; page <= PageCount; ++page)
        {
            sounds.push_back(store.LoadAudioClipAsync(base + "/Audio/" + Page(page)));
            pictures.push_back(store.LoadTextureAsync(base + "/Image/" + Page(page)));
        }
        store.WaitForWorkersForTesting();
        store.Poll();
        for (int i = 0; i < PageCount; ++i)
        {
            if (!sounds[static_cast<size_t>(i)]->Asset() || !pictures[static_cast<size_t>(i)]->Asset())
            {
                state.SkipWithError("an asynchronous load failed");
                break;
            }
            store.Release(sounds[static_cast<size_t>(i)]->Asset());
            store.Release(pictures[static_cast<size_t>(i)]->Asset());
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * PageCount);
}

void SoundFormats(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("wav")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Load24_WarmStore)->ArgName("wav")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load24_WarmOsCache)->Apply(SoundFormats);
BENCHMARK(BM_Load24_Cold)->Apply(SoundFormats)->UseRealTime();
BENCHMARK(BM_Load12Sounds_WarmOsCache)->Apply(SoundFormats);
BENCHMARK(BM_Load12Pictures_WarmOsCache)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load24Async_WarmOsCache)->Apply(SoundFormats)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
