// One AR lesson frame at 1280 x 720, drawn offscreen in software, full-screen and stereo: a new
// camera picture behind the scene, a quiz page standing on the book page (two answer pictures,
// their buttons with a light on, a progress ring filling, fireworks bursting), the frame's
// components and the drawing. Tracking excluded: the page pose is fixed.
//
// Needs the generated book: SG_BOOK_CONTENT=<build>/content/resources (scripts/generate-content.sh).
// Run on all cores and on two (taskset -c 0,1); wall time per frame.
#include "ARQuizFrame.h"
#include "ar/Fireworks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/ProgressIndicator.h"
#include "platform/tracking/VirtualCamera.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace arbench;

struct ARFrame : QuizFrame
{
    std::shared_ptr<engine::Texture> pictures[2];
    engine::BackgroundImage* background { nullptr };
    bool ready { false };

    explicit ARFrame(bool stereo) : QuizFrame(stereo)
    {
        if (!hasBook)
        {
            return;
        }
        // Two camera pictures of the page a little apart, as a held tablet sees it.
        engine::VirtualCamera camera(Book(), kWidth, kHeight);
        for (int i = 0; i < 2; ++i)
        {
            if (!camera.ShowPage("Pirate/Family/0/0", { .tiltDegrees = 25.0f + i, .turnDegrees = 2.0f * i }))
            {
                return;
            }
            pictures[i] = std::make_shared<engine::Texture>(camera.Render(i / 30.0));
        }
        world.Scenes().Register("AR110", [&](engine::Scene& scene) {
            background = AddCamera(scene).GetComponent<engine::BackgroundImage>();
            engine::Object& page = scene.CreateObject("0");
            page.SetLocalRotation(engine::Quaternion::Euler(-25, 0, 0));
            QuizzPage& quiz = AddQuiz(page, -0.05f);
            for (int i = 0; i < 2; ++i)
            {
                engine::Object& place = page.CreateChild("Place" + std::to_string(i));
                place.SetLocalPosition({ i == 0 ? -0.25f : 0.25f, -0.2f, -0.02f });
                engine::Object& button = Picture(place, "Button" + std::to_string(i), nullptr, {}, 0.16f);
                button.GetComponent<engine::QuadRenderer>()->SetColor({ 0.2f, 0.7f, 0.3f, 1 });
                button.SetTag("Button" + std::to_string(i));
                button.AddComponent<engine::BoxCollider>().SetSize({ 0.16f, 0.16f, 0.02f });
                place.CreateChild("Light").AddComponent<engine::Light>().SetRange(0.15f);
                engine::Object& ring = place.CreateChild("Progress");
                ring.SetLocalPosition({ 0, 0, -0.01f });
                ring.AddComponent<engine::ProgressIndicator>().SetRadius(0.1f, 0.02f);
                ring.AddComponent<engine::Animator>().SetTrigger("GazeAt");
                quiz.ProgressBarList.push_back(ring.SelfRef());
            }
            engine::Object& fireworks = page.CreateChild("Fireworks");
            fireworks.SetLocalPosition({ 0, 0.1f, -0.15f });
            fireworks.AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Fireworks());
            fireworks.AddComponent<Fireworks>().fTotalTIme = 1e6f;
            quiz.Fireworks = fireworks.SelfRef();
        });
        world.Load("AR110");
        // The question open, the right answer shown, the fireworks going: the busiest frame.
        auto* quiz = world.GetRuntime().FindFirstObjectOfType<QuizzPage>();
        quiz->m_index = 2;
        quiz->ShowQuestion();
        if (engine::Object* fireworks = quiz->Fireworks.Get())
        {
            fireworks->SetActive(true);
        }
        world.Play(30, kFrame);
        ready = true;
    }

    void Frame(int index)
    {
        background->SetTexture(pictures[index % 2]);
        QuizFrame::Frame();
    }
};

void BM_ARLessonFrame(benchmark::State& state)
{
    ARFrame frame(state.range(0) != 0);
    frame.device->SetDirectDrawing(state.range(1) == 1);
    if (!frame.ready)
    {
        state.SkipWithError("no generated book: set SG_BOOK_CONTENT=<build>/content/resources");
        return;
    }
    int index = 0;
    for (auto _ : state)
    {
        frame.Frame(++index);
    }
    state.counters["triangles"] = frame.drawer.LastStats().triangles;
    state.counters["camera_passes"] = frame.drawer.LastStats().cameraPasses;
}
// range(1) 0: through the renderer, as before the straight drawing.
BENCHMARK(BM_ARLessonFrame)
    ->ArgNames({ "stereo", "straight" })
    ->Args({ 0, 1 })
    ->Args({ 1, 1 })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
