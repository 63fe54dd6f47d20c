// A VR lesson frame drawn offscreen at 1280 x 720 in software, in stereo (both eyes, the
// viewer's parameters) and in the normal single-camera mode: lesson 110's first select step
// (three answers around the child on the ship's deck) with the gaze on an answer and its ring
// filling. The content is written as fixtures: the lesson's description from content/lessons,
// pictures of 256 x 256 for its subjects, and its exercise's page files.
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/host/FrameDrawer.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene3d/Renderer3D.h"
#include "platform/storage/FileText.h"
#include "platform/testing/ContentFixtures.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/HeadPose.h"
#include "platform/xr/XRManagement.h"
#include "scenes/VRLessonScene.h"
#include "vr/LevelManager.h"
#include "vr/VRLessonDescription.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class ContentLoad : public engine::Component
{
protected:
    void Start() override
    {
        StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
    }
};

std::vector<uint8_t> Pattern(int side)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(side * side * 4));
    for (int i = 0; i < side * side; ++i)
    {
        int x = i % side;
        int y = i / side;
        bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 5;
        pixels[static_cast<size_t>(i * 4)] = static_cast<uint8_t>(x);
        pixels[static_cast<size_t>(i * 4 + 1)] = static_cast<uint8_t>(y);
        pixels[static_cast<size_t>(i * 4 + 2)] = 160;
        pixels[static_cast<size_t>(i * 4 + 3)] = inside ? 255 : 0;
    }
    return pixels;
}

struct Lesson
{
    engine::testing::TempFolder content { "vr-bench" };
    std::unique_ptr<engine::testing::TestWorld> world;
    std::unique_ptr<engine::RenderDevice> device;
    engine::FrameDrawer drawer;

    explicit Lesson(bool stereo)
    {
        const auto& root = content.Path();
        std::string error;
        auto text =
            engine::ReadWholeFile(std::filesystem::path(SG_SOURCE_DIR) / "content/lessons/VR110.json");
        auto lesson = VRLessonDescription::Parse(text.Value(), error);
        std::set<std::string> subjects { "well_done", "yes", "no" };
        for (const auto& step : lesson->steps)
        {
            subjects.insert(step.subject);
            subjects.insert(step.answers.begin(), step.answers.end());
            if (!step.picture.empty())
            {
                subjects.insert(step.picture);
            }
        }
        for (const auto& subject : subjects)
        {
            (void)engine::testing::WriteRgbaPng(root / "Book/Subjects" / (subject + ".png"), 256, 256,
                                                Pattern(256));
        }
        std::filesystem::create_directories(root / "Lessons");
        std::filesystem::copy_file(std::filesystem::path(SG_SOURCE_DIR) / "content/lessons/VR110.json",
                                   root / "Lessons/VR110.json");
        (void)engine::testing::WriteExercise(root / "Learning/English/Pirate/Family/0", 12,
                                             engine::testing::AudioFileFormat::Wav, 300, 100);
        GB::ResetForNewRun();
        world = std::make_unique<engine::testing::TestWorld>(
            engine::testing::TestWorldOptions { .contentPath = root.string() });
        world->GetRuntime().GetScreen().SetSize(kWidth, kHeight);
        device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
        world->Scenes().Register(
            "Menu", [](engine::Scene& scene) { scene.CreateObject("Load").AddComponent<ContentLoad>(); });
        RegisterVRLessonScenes(world->Scenes());
        world->Load("Menu");
        world->Play(2);
        world->GetRuntime().Scenes().LoadScene("VR110");
        world->Play(3);
        if (!stereo)
        {
            world->GetRuntime().GetFacility<engine::XRManagement>()->StopSubsystems();
        }
        // The first select step, its question heard, the gaze on its right answer.
        LevelManager& level = *LevelManager::Registered();
        // Up at the sky while the question is spoken, so that nothing is chosen yet.
        engine::HeadPose::Of(world->GetRuntime()).Set(0, 70);
        level.g_Idx = 3;
        level.StartBtnDisplay(false);
        level.CharSelect(3);
        world->PlaySeconds(4);
        engine::Object* answer = level.m_CharObjs[3]->FindChild("Answer_sister");
        engine::Object* head = world->GetRuntime().FindObject("Player/Head");
        engine::HeadPose::Of(world->GetRuntime()).LookAlong(answer->WorldPosition() - head->WorldPosition());
        world->Play(15);
    }
    void Draw()
    {
        device->BeginFrame(engine::Color::Black());
        drawer.Draw(world->GetRuntime(), *device);
        device->EndFrame();
    }
};

// The whole frame: the engine's frame (components, gaze ray, routines) and the drawing.
void BM_VRLessonFrame(benchmark::State& state)
{
    Lesson lesson(state.range(0) == 1);
    for (auto _ : state)
    {
        lesson.world->Play(1);
        lesson.Draw();
    }
    state.counters["triangles"] = lesson.drawer.LastStats().triangles;
    state.counters["camera_passes"] = lesson.drawer.LastStats().cameraPasses;
}
BENCHMARK(BM_VRLessonFrame)->ArgName("stereo")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Where the time goes: the engine's frame alone, and the drawing alone.
void BM_VRLessonFrameUpdateOnly(benchmark::State& state)
{
    Lesson lesson(true);
    for (auto _ : state)
    {
        lesson.world->Play(1);
    }
}
BENCHMARK(BM_VRLessonFrameUpdateOnly)->Unit(benchmark::kMillisecond);

// The drawing in stereo with less in view: everything (0), without the setting (1), without any
// 3D renderer (2: the clears and the screen canvas).
void BM_VRLessonFrameDrawOnly(benchmark::State& state)
{
    Lesson lesson(true);
    engine::Runtime& runtime = lesson.world->GetRuntime();
    if (state.range(0) >= 1)
    {
        runtime.FindObject("Setting")->SetActive(false);
    }
    if (state.range(0) >= 2)
    {
        for (auto* renderer : runtime.FindObjectsOfType<engine::Renderer3D>())
        {
            renderer->SetEnabled(false);
        }
    }
    for (auto _ : state)
    {
        lesson.Draw();
    }
    state.counters["triangles"] = lesson.drawer.LastStats().triangles;
}
BENCHMARK(BM_VRLessonFrameDrawOnly)->ArgName("less")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
