// The AR lesson frame with the page recogniser at work: the tracker's camera thread recognises the
// virtual camera's 1280 x 720 pictures of a book page while the main thread plays and draws the
// frame (its camera picture, the page's quiz standing on it, fireworks), full-screen and stereo.
// Wall time per main-thread frame, with the recogniser competing for the cores; run it on all
// cores and on two (taskset -c 0,1). A second benchmark counts the frames from a page coming into
// the camera's view to its content being shown, frames paced at 60 a second.
//
// Needs the generated book: SG_BOOK_CONTENT=<build>/content/resources (scripts/generate-content.sh).
#include "ar/ARStereoView.h"
#include "ar/ARSwitch.h"
#include "ar/QuizzPage.h"
#include "core/GB.h"
#include "platform/host/FrameDrawer.h"
#include "platform/media/ResourceStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/CameraBackground.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/xr/Stereo.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60;

std::string BookContent()
{
    const char* content = std::getenv("SG_BOOK_CONTENT");
    return content != nullptr ? content : std::string(SG_SOURCE_DIR) + "/build/content/resources";
}

engine::Object& Picture(engine::Object& parent, const std::string& name,
                        std::shared_ptr<const engine::Texture> texture, engine::Vector3 at, float size)
{
    engine::Object& object = parent.CreateChild(name);
    object.SetLocalPosition(at);
    auto& quad = object.AddComponent<engine::QuadRenderer>();
    quad.SetSize({ size, size });
    quad.SetSprite(engine::Sprite::Whole(std::move(texture)));
    return object;
}

// An AR lesson scene in small: the camera picture behind, page "0" of the first lesson as an image
// target whose quiz opens when it is found and closes when it is lost.
struct TrackedLesson
{
    engine::testing::TestWorld world;
    std::unique_ptr<engine::RenderDevice> device;
    engine::FrameDrawer drawer;
    std::shared_ptr<engine::VirtualCamera> camera;
    QuizzPage* quiz { nullptr };
    bool ready { false };

    explicit TrackedLesson(bool stereo)
        : world(engine::testing::TestWorldOptions { .contentPath = BookContent() })
    {
        GB::ResetForNewRun();
        GB::isVRMode = stereo;
        world.GetRuntime().GetScreen().SetSize(kWidth, kHeight);
        device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
        if (world.GetRuntime().GetFacility<engine::Stereo>() == nullptr)
        {
            world.GetRuntime().SetFacility(std::make_shared<engine::Stereo>());
        }
        const std::string book = BookContent() + "/Book";
        if (!std::filesystem::exists(book + "/pages.json"))
        {
            return;
        }
        camera = std::make_shared<engine::VirtualCamera>(book, kWidth, kHeight);
        engine::TargetTracker& tracker = world.Tracker();
        tracker.SetBackend(std::make_shared<engine::CameraTracker>(camera, nullptr));
        tracker.UseTargets(book + "/Pirate/Family/0");
        auto& store = *world.GetRuntime().GetFacility<engine::ResourceStore>();
        auto father = store.LoadTexture("Book/Subjects/father");
        auto mother = store.LoadTexture("Book/Subjects/mother");
        world.Scenes().Register("AR110", [&](engine::Scene& scene) {
            scene.CreateObject("ARSwitch").AddComponent<ARSwitch>();
            scene.CreateObject("StereoView").AddComponent<ARStereoView>();
            engine::Object& eye = scene.CreateObject("Main Camera");
            eye.SetTag("MainCamera");
            eye.SetLocalPosition({ 0, 0, -1.2f });
            eye.AddComponent<engine::Camera>().SetFieldOfView(engine::kAssumedFieldOfViewDegrees);
            eye.AddComponent<engine::BackgroundImage>();
            eye.AddComponent<engine::CameraBackground>();

            engine::Object& page = scene.CreateObject("0");
            auto& target = page.AddComponent<engine::ImageTarget>("0");
            engine::Object& answerFather = Picture(page, "Father", father, { -0.25f, 0.12f, 0 }, 0.3f);
            engine::Object& answerMother = Picture(page, "Mother", mother, { 0.25f, 0.12f, 0 }, 0.3f);
            engine::Object& fireworks = page.CreateChild("Fireworks");
            fireworks.AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Fireworks());
            auto& quiz = page.AddComponent<QuizzPage>();
            quiz.isArrowPage = true;
            quiz.stAnimalName = "Father";
            quiz.GroupObj_List = { answerFather.SelfRef(), answerMother.SelfRef() };
            quiz.QuestionObj_List = quiz.GroupObj_List;
            quiz.Fireworks = fireworks.SelfRef();
            for (const auto& child : page.Children())
            {
                child->SetActive(false);
            }
            this->quiz = &quiz;
            QuizzPage* asked = &quiz;
            target.OnTargetFound().AddPersistent([asked] {
                asked->m_index = 2;
                asked->ShowQuestion();
                if (engine::Object* effect = asked->Fireworks.Get())
                {
                    effect->SetActive(true);
                }
            });
            target.OnTargetLost().AddPersistent([asked] { asked->HideQuestion(); });
        });
        world.Load("AR110");
        ready = true;
    }

    ~TrackedLesson() { GB::ResetForNewRun(); }

    void Frame()
    {
        world.GetRuntime().Frame(kFrame);
        device->BeginFrame(engine::Color::Black());
        drawer.Draw(world.GetRuntime(), *device);
        device->EndFrame();
    }
    // The question stands on the page: shown when the page was found, closed when it was lost.
    bool Shown() const { return quiz != nullptr && quiz->bStart; }
};

void BM_ARLessonFrameTracked(benchmark::State& state)
{
    TrackedLesson lesson(state.range(0) != 0);
    if (!lesson.ready)
    {
        state.SkipWithError("no generated book: set SG_BOOK_CONTENT=<build>/content/resources");
        return;
    }
    if (!lesson.camera->ShowPage("Pirate/Family/0/0", { .tiltDegrees = 25 }))
    {
        state.SkipWithError("the virtual camera cannot show the page");
        return;
    }
    // Until the page is found and its quiz stands on it: the frames measured are the lesson's.
    for (int i = 0; i < 600 && !lesson.Shown(); ++i)
    {
        lesson.Frame();
    }
    if (!lesson.Shown())
    {
        state.SkipWithError("the recogniser did not find the page");
        return;
    }
    for (auto _ : state)
    {
        lesson.Frame();
    }
    state.counters["page_in_view"] = lesson.Shown() ? 1 : 0;
}
BENCHMARK(BM_ARLessonFrameTracked)
    ->ArgName("stereo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames at 60 a second from the page appearing in the camera's view to its content shown, and
// back to nothing once the page has gone (each iteration is one appearance).
void BM_FramesFromPageInViewToContentShown(benchmark::State& state)
{
    TrackedLesson lesson(false);
    if (!lesson.ready)
    {
        state.SkipWithError("no generated book: set SG_BOOK_CONTENT=<build>/content/resources");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto paced = [&] {
        Clock::time_point next = Clock::now() + std::chrono::microseconds(16667);
        lesson.Frame();
        std::this_thread::sleep_until(next);
    };
    int64_t frames = 0;
    int64_t appearances = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        lesson.camera->ShowNothing();
        for (int i = 0; i < 600 && lesson.Shown(); ++i)
        {
            paced();
        }
        state.ResumeTiming();
        if (!lesson.camera->ShowPage("Pirate/Family/0/0",
                                     { .tiltDegrees = 20.0f + static_cast<float>(appearances % 3) * 10 }))
        {
            state.SkipWithError("the virtual camera cannot show the page");
            return;
        }
        int count = 0;
        while (!lesson.Shown() && count < 600)
        {
            paced();
            ++count;
        }
        frames += count;
        ++appearances;
    }
    state.counters["frames_to_shown"] =
        appearances > 0 ? static_cast<double>(frames) / static_cast<double>(appearances) : 0;
}
BENCHMARK(BM_FramesFromPageInViewToContentShown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
