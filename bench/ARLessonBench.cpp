// The AR lesson frame at 1280 x 720, drawn offscreen in software: the lesson AR110 as the menu opens
// it, page 0 of the book in front of the virtual camera and its content standing on it, in full
// screen and in stereo. "Scripted" runs the frame without recognition (the tracker is told where
// the page is, the camera picture is handed to it); "Recogniser" runs the real recogniser on the
// virtual camera's picture every frame, lockstep, so each frame includes its recognition (wall
// time; range(1) = recogniser threads). Also: frames from a page entering the view to its content
// shown. And the frame with the book on screen and without it.
//
// Needs the generated book: scripts/generate-content.sh BUILD; run from the build folder or pass
// the content folder in SG_CONTENT (default: the build's content/resources).
#include "ar/OnScreenBook.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/CameraSetup.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/ScriptedTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/tracking/VirtualCameraControl.h"
#include "scenes/ARLessonScene.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

std::string ContentFolder()
{
    const char* given = std::getenv("SG_CONTENT");
    return given != nullptr ? given : std::string(SG_BUILD_DIR) + "/content/resources";
}

// Starts the loader's routine on an object of its own and plays until it ends.
class Runner : public engine::Component
{};

struct Lesson
{
    engine::testing::TempFolder cache { "bench-target-cache" };
    std::optional<engine::testing::TestWorld> world;
    std::shared_ptr<engine::testing::Screenshot> shot;

    explicit Lesson(bool stereo, int recogniserThreads)
    {
        GB::ResetForNewRun();
        GB::isSkipLogin = true;
        GB::isVRMode = stereo;
        world.emplace(engine::testing::TestWorldOptions { .contentPath = ContentFolder() });
        engine::Runtime& runtime = world->GetRuntime();
        if (recogniserThreads > 0)
        {
            engine::CameraTrackerSettings settings;
            settings.delivery = engine::FrameDelivery::Lockstep;
            settings.cacheFolder = cache.Path();
            settings.recogniser.threads = recogniserThreads;
            engine::UseCamera(runtime, { .kind = engine::CameraChoice::Kind::Virtual }, settings);
        }
        world->Scenes().Register(
            "Loader", [](engine::Scene& scene) { scene.CreateObject("runner").AddComponent<Runner>(); });
        world->Load("Loader");
        auto* runner = runtime.FindFirstObjectOfType<Runner>();
        engine::RoutineId id =
            runner->StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
        for (int frame = 0; frame < 400 && runner->IsRoutineRunning(id); ++frame)
        {
            runtime.GetFacility<engine::ResourceStore>()->WaitForWorkersForTesting();
            world->Play(1);
        }
        ARLessonScene::RegisterAll(world->Scenes());
        world->Load("AR110");
        shot = engine::testing::Screenshot::Attach(runtime, 1280, 720).Value();
    }
    ~Lesson()
    {
        world.reset();
        GB::ResetForNewRun();
    }
    engine::VirtualCamera& Camera() { return *world->Camera(); }
    // Puts a page of the exercise before the virtual camera, a little tilted as a hand holds it.
    bool ShowPage(const std::string& page)
    {
        return Camera().ShowPage("Pirate/Family/0/" + page, { .tiltDegrees = 15 }).IsOk();
    }
    bool Shown(const char* page)
    {
        engine::Object* object = world->GetRuntime().FindObject(page);
        return object != nullptr && object->FindChild("Content")->IsActiveInHierarchy();
    }
};

// range(0): 1 stereo; range(1): 1 drawn straight into the frame (0: through the renderer, as
// before the straight drawing). The page is told to the tracker; the frame is the camera
// picture, the scene's update and the drawing.
void BM_ARLessonFrameScripted(benchmark::State& state)
{
    Lesson lesson(state.range(0) == 1, 0);
    lesson.shot->Device().SetDirectDrawing(state.range(1) == 1);
    if (!lesson.ShowPage("0"))
    {
        state.SkipWithError("no page 0 in the book");
        return;
    }
    auto frame = std::make_shared<engine::Texture>(lesson.Camera().Render(0));
    auto* script = lesson.world->ScriptedTargets();
    script->Find("0", engine::ScriptedTracker::FrontalPose(480, 640, frame->width, frame->height));
    lesson.world->Play(2);
    if (!lesson.Shown("0"))
    {
        state.SkipWithError("page 0 shows nothing");
        return;
    }
    for (auto _ : state)
    {
        script->ShowFrame(frame);
        lesson.world->Play(1);
    }
    state.counters["triangles"] = lesson.shot->Stats().triangles;
}
BENCHMARK(BM_ARLessonFrameScripted)
    ->ArgNames({ "stereo", "straight" })
    ->Args({ 0, 1 })
    ->Args({ 1, 1 })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->Unit(benchmark::kMillisecond);

// range(0): 1 stereo; range(1): recogniser threads. Wall time: the recognition runs on the
// tracker's worker and the frame waits for it.
void BM_ARLessonFrameRecogniser(benchmark::State& state)
{
    Lesson lesson(state.range(0) == 1, static_cast<int>(state.range(1)));
    if (!lesson.ShowPage("0"))
    {
        state.SkipWithError("no page 0 in the book");
        return;
    }
    for (int i = 0; i < 60 && !lesson.Shown("0"); ++i)
    {
        lesson.world->Play(1);
    }
    if (!lesson.Shown("0"))
    {
        state.SkipWithError("page 0 was not recognised");
        return;
    }
    for (auto _ : state)
    {
        lesson.world->Play(1);
    }
    state.counters["triangles"] = lesson.shot->Stats().triangles;
}
BENCHMARK(BM_ARLessonFrameRecogniser)
    ->Args({ 0, 1 })
    ->Args({ 0, 2 })
    ->Args({ 0, 8 })
    ->Args({ 1, 2 })
    ->Args({ 1, 8 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What the book on screen adds to the lesson frame: range(0) 1 with the book (its buttons, the
// strip of twelve pages, its steering), 0 with it taken off the screen; range(1) 1 stereo. Both
// watch the virtual camera through the real recogniser, which delivers its latest result without
// the frame waiting (one thread, as on a small machine), so the difference is the book's.
void BM_ARLessonFrameBook(benchmark::State& state)
{
    const bool book = state.range(0) == 1;
    Lesson lesson(state.range(1) == 1, 0);
    // The book as every lesson after the first shows it: without the picture of how.
    if (!GB::Prefs().SetInt(OnScreenBook::kHintShownKey, 1))
    {
        state.SkipWithError("the preferences cannot be written");
        return;
    }
    engine::Runtime& runtime = lesson.world->GetRuntime();
    engine::CameraTrackerSettings settings;
    settings.cacheFolder = lesson.cache.Path();
    settings.recogniser.threads = 1;
    engine::UseCamera(runtime, { .kind = engine::CameraChoice::Kind::Virtual }, settings);
    if (!lesson.ShowPage("0"))
    {
        state.SkipWithError("no page 0 in the book");
        return;
    }
    lesson.world->Play(2);
    auto* controls = runtime.FindFirstObjectOfType<OnScreenBook>();
    if (controls == nullptr || !controls->IsShown())
    {
        state.SkipWithError("the book on screen does not show");
        return;
    }
    if (!book)
    {
        controls->SetEnabled(false);
        runtime.FindObject("OnScreenBook")->SetActive(false);
        runtime.FindFirstObjectOfType<engine::VirtualCameraControl>()->SetEnabled(false);
    }
    lesson.world->Play(10);
    for (auto _ : state)
    {
        lesson.world->Play(1);
    }
    state.counters["triangles"] = lesson.shot->Stats().triangles;
}
BENCHMARK(BM_ARLessonFrameBook)
    ->ArgNames({ "book", "stereo" })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->Args({ 0, 1 })
    ->Args({ 1, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames from the page appearing before the camera to its content shown, with the recogniser
// (the counter; the time is of the whole run).
void BM_ARPageToContentFrames(benchmark::State& state)
{
    Lesson lesson(false, 2);
    double frames = 0;
    int runs = 0;
    int page = 0;
    for (auto _ : state)
    {
        const std::string name = std::to_string(page);
        if (!lesson.ShowPage(name))
        {
            state.SkipWithError("a page is missing from the book");
            return;
        }
        int count = 0;
        while (count < 60 && !lesson.Shown(name.c_str()))
        {
            lesson.world->Play(1);
            ++count;
        }
        frames += count;
        ++runs;
        // Away long enough to be lost before the next page.
        lesson.Camera().ShowNothing();
        lesson.world->PlaySeconds(1, 0.1f);
        page = (page + 1) % 12;
    }
    state.counters["frames_to_content"] = frames / runs;
}
BENCHMARK(BM_ARPageToContentFrames)->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
