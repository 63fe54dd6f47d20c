// The AR lesson frame with the page recogniser at work: the tracker's camera thread recognises the
// virtual camera's 1280 x 720 pictures of a book page while the main thread plays and draws the
// frame (its camera picture, the page's quiz standing on it, fireworks), full-screen and stereo.
// Wall time per main-thread frame, with the recogniser competing for the cores; run it on all
// cores and on two (taskset -c 0,1). A second benchmark counts the frames from a page coming into
// the camera's view to its content being shown, frames paced at 60 a second.
//
// Needs the generated book: SG_BOOK_CONTENT=<build>/content/resources (scripts/generate-content.sh).
#include "ARQuizFrame.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/tracking/CameraBackground.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace arbench;

// An AR lesson scene in small: the camera picture behind, page "0" of the first lesson as an image
// target whose quiz opens when it is found and closes when it is lost.
struct TrackedLesson : QuizFrame
{
    std::shared_ptr<engine::VirtualCamera> camera;
    QuizzPage* quiz { nullptr };
    bool ready { false };

    explicit TrackedLesson(bool stereo) : QuizFrame(stereo)
    {
        if (!hasBook)
        {
            return;
        }
        camera = std::make_shared<engine::VirtualCamera>(Book(), kWidth, kHeight);
        engine::TargetTracker& tracker = world.Tracker();
        tracker.SetBackend(std::make_shared<engine::CameraTracker>(camera, nullptr));
        tracker.UseTargets(Book() + "/Pirate/Family/0");
        world.Scenes().Register("AR110", [&](engine::Scene& scene) {
            AddCamera(scene).AddComponent<engine::CameraBackground>();
            engine::Object& page = scene.CreateObject("0");
            auto& target = page.AddComponent<engine::ImageTarget>("0");
            QuizzPage& quiz = AddQuiz(page, 0);
            engine::Object& fireworks = page.CreateChild("Fireworks");
            fireworks.AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Fireworks());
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

    // The question stands on the page: shown when the page was found, closed when it was lost.
    bool Shown() const { return quiz != nullptr && quiz->bStart; }
};

void BM_ARLessonFrameTracked(benchmark::State& state)
{
    TrackedLesson lesson(state.range(0) != 0);
    lesson.device->SetDirectDrawing(state.range(1) == 1);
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
    ->ArgNames({ "stereo", "straight" })
    ->Args({ 0, 1 })
    ->Args({ 1, 1 })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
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
