// One AR lesson frame at 1280 x 720, drawn offscreen in software, full-screen and stereo: a new
// camera picture behind the scene, a quiz page standing on the book page (two answer pictures,
// their buttons with a light on, a progress ring filling, fireworks bursting), the frame's
// components and the drawing. Tracking excluded: the page pose is fixed.
//
// Needs the generated book: SG_BOOK_CONTENT=<build>/content/resources (scripts/generate-content.sh).
// Run on all cores and on two (taskset -c 0,1); wall time per frame.
#include "ar/ARStereoView.h"
#include "ar/ARSwitch.h"
#include "ar/Fireworks.h"
#include "ar/QuizzPage.h"
#include "ar/TouchController.h"
#include "core/GB.h"
#include "platform/host/FrameDrawer.h"
#include "platform/media/ResourceStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/ProgressIndicator.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/xr/Stereo.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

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
    if (texture)
    {
        quad.SetSprite(engine::Sprite::Whole(std::move(texture)));
    }
    return object;
}

struct ARFrame
{
    engine::testing::TestWorld world;
    std::unique_ptr<engine::RenderDevice> device;
    engine::FrameDrawer drawer;
    std::shared_ptr<engine::Texture> pictures[2];
    engine::BackgroundImage* background { nullptr };
    bool ready { false };

    explicit ARFrame(bool stereo) : world(engine::testing::TestWorldOptions { .contentPath = BookContent() })
    {
        GB::ResetForNewRun();
        GB::isVRMode = stereo;
        world.GetRuntime().GetScreen().SetSize(kWidth, kHeight);
        device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
        if (world.GetRuntime().GetFacility<engine::Stereo>() == nullptr)
        {
            world.GetRuntime().SetFacility(std::make_shared<engine::Stereo>());
        }
        if (!std::filesystem::exists(BookContent() + "/Book/pages.json"))
        {
            return;
        }
        // Two camera pictures of the page a little apart, as a held tablet sees it.
        engine::VirtualCamera camera(BookContent() + "/Book", kWidth, kHeight);
        for (int i = 0; i < 2; ++i)
        {
            if (!camera.ShowPage("Pirate/Family/0/0", { .tiltDegrees = 25.0f + i, .turnDegrees = 2.0f * i }))
            {
                return;
            }
            pictures[i] = std::make_shared<engine::Texture>(camera.Render(i / 30.0));
        }
        engine::ResourceStore* store = world.GetRuntime().GetFacility<engine::ResourceStore>();
        auto father = store->LoadTexture("Book/Subjects/father");
        auto mother = store->LoadTexture("Book/Subjects/mother");
        world.Scenes().Register("AR110", [&](engine::Scene& scene) {
            scene.CreateObject("ARSwitch").AddComponent<ARSwitch>();
            scene.CreateObject("StereoView").AddComponent<ARStereoView>();
            engine::Object& eye = scene.CreateObject("Main Camera");
            eye.SetTag("MainCamera");
            eye.SetLocalPosition({ 0, 0, -1.2f });
            auto& lens = eye.AddComponent<engine::Camera>();
            lens.SetFieldOfView(engine::kAssumedFieldOfViewDegrees);
            background = &eye.AddComponent<engine::BackgroundImage>();

            engine::Object& page = scene.CreateObject("0");
            page.SetLocalRotation(engine::Quaternion::Euler(-25, 0, 0));
            engine::Object& answerFather = Picture(page, "Father", father, { -0.25f, 0.12f, -0.05f }, 0.3f);
            engine::Object& answerMother = Picture(page, "Mother", mother, { 0.25f, 0.12f, -0.05f }, 0.3f);
            auto& quiz = page.AddComponent<QuizzPage>();
            quiz.isArrowPage = true;
            quiz.stAnimalName = "Father";
            quiz.GroupObj_List = { answerFather.SelfRef(), answerMother.SelfRef() };
            quiz.QuestionObj_List = quiz.GroupObj_List;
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
            auto& effect =
                fireworks.AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Fireworks());
            fireworks.AddComponent<Fireworks>().fTotalTIme = 1e6f;
            quiz.Fireworks = fireworks.SelfRef();
            static_cast<void>(effect);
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
        world.GetRuntime().Frame(kFrame);
        device->BeginFrame(engine::Color::Black());
        drawer.Draw(world.GetRuntime(), *device);
        device->EndFrame();
    }
};

void BM_ARLessonFrame(benchmark::State& state)
{
    ARFrame frame(state.range(0) != 0);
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
    GB::ResetForNewRun();
}
BENCHMARK(BM_ARLessonFrame)->ArgName("stereo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
