// The start of a large AR lesson: lesson 110's twelve pages repeated to range(0) pages, built,
// loaded and played for the frames that start it (awake, enable, start, the first updates and
// late updates, with a frame drawn at 640 x 360), and then one frame of it. The time per page
// should stay flat as the lesson grows: nothing in a start or a frame may walk the whole scene
// once per object. Wall time: pictures are decoded on workers.
//
// Needs the generated book: scripts/generate-content.sh BUILD; run from the build folder or pass
// the content folder in SG_CONTENT (default: the build's content/resources).
#include "ar/LessonDescription.h"
#include "core/GB.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileText.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "scenes/ARLessonScene.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

std::string ContentFolder()
{
    const char* given = std::getenv("SG_CONTENT");
    return given != nullptr ? given : std::string(SG_BUILD_DIR) + "/content/resources";
}

std::optional<LessonDescription> LargeLesson(size_t pages, std::string& error)
{
    auto text = engine::ReadWholeFile(std::string(SG_SOURCE_DIR) + "/content/lessons/110.json");
    if (!text)
    {
        error = text.Error();
        return std::nullopt;
    }
    auto lesson = LessonDescription::Parse(text.Value(), error);
    if (!lesson)
    {
        return std::nullopt;
    }
    const std::vector<LessonPage> book = lesson->pages;
    lesson->pages.clear();
    for (size_t i = 0; i < pages; ++i)
    {
        lesson->pages.push_back(book[i % book.size()]);
    }
    return lesson;
}

// Frames after the load: starts run in the first, the tutorial and the characters settle after.
constexpr int kStartFrames = 3;

// A world with the large lesson registered as "Large" and a frame drawn at 640 x 360.
struct LargeWorld
{
    std::optional<engine::testing::TestWorld> world;
    std::shared_ptr<engine::testing::Screenshot> shot;

    explicit LargeWorld(const LessonDescription& lesson)
    {
        GB::ResetForNewRun();
        GB::isSkipLogin = true;
        world.emplace(engine::testing::TestWorldOptions { .contentPath = ContentFolder() });
        world->Scenes().Register("Large", [&lesson](engine::Scene& scene) {
            ARLessonScene::Build(scene, lesson, ARLessonScene::AddUnlockLesson);
        });
        shot = engine::testing::Screenshot::Attach(world->GetRuntime(), 640, 360).Value();
    }
    ~LargeWorld()
    {
        shot.reset();
        world.reset();
        GB::ResetForNewRun();
    }
};

// The time per page, from the time per iteration.
benchmark::Counter PerPage(const benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.range(0)),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LargeLessonStart(benchmark::State& state)
{
    std::string error;
    auto lesson = LargeLesson(static_cast<size_t>(state.range(0)), error);
    if (!lesson)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        std::optional<LargeWorld> large;
        large.emplace(*lesson);
        state.ResumeTiming();

        large->world->Load("Large");
        large->world->Play(kStartFrames);

        state.PauseTiming();
        state.counters["components"] = static_cast<double>(large->world->GetRuntime().ComponentCount());
        large.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
    state.counters["per_page"] = PerPage(state);
}
BENCHMARK(BM_LargeLessonStart)
    ->Arg(120)
    ->Arg(480)
    ->Arg(1920)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// One frame of the started lesson, no page in view.
void BM_LargeLessonFrame(benchmark::State& state)
{
    std::string error;
    auto lesson = LargeLesson(static_cast<size_t>(state.range(0)), error);
    if (!lesson)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    LargeWorld large(*lesson);
    large.world->Load("Large");
    large.world->Play(kStartFrames);
    for (auto _ : state)
    {
        large.world->Play(1);
    }
    state.counters["per_page"] = PerPage(state);
}
BENCHMARK(BM_LargeLessonFrame)->Arg(120)->Arg(480)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
