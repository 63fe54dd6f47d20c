// The classic main menu "03-Main": the scene start (built, its texts filled, a profile's progress
// applied to the lesson maps: the load and the first frame), and one frame of the menu, logic and
// drawing offscreen at 1280 x 720, while a chapter panel slides.
#include "classic_menu/MainManager.h"
#include "core/GB.h"
#include "platform/host/FrameDrawer.h"
#include "platform/render/RenderDevice.h"
#include "platform/testing/TestWorld.h"
#include "scenes/MainScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct MenuRig
{
    engine::testing::TestWorld world { engine::testing::TestWorldOptions {
        .contentPath = std::string(SG_SOURCE_DIR) + "/content/resources" } };
    std::unique_ptr<engine::RenderDevice> device;
    engine::FrameDrawer drawer;

    MenuRig()
    {
        GB::ResetForNewRun();
        // A profile part-way through every theme: each map has open, ticked and locked lessons.
        GB::G_SelectedProfile = Profile(Profile_Character::King, 2, "Léo", true, 3, 2, 2, 4, 2, 1);
        GB::isThemeSelect = true;
        GB::isShowingTalvoraWin = true;
        world.GetRuntime().GetScreen().SetSize(kWidth, kHeight);
        device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
        RegisterMainScene(world.Scenes());
        world.Scenes().Register("Elsewhere", [](engine::Scene&) {});
    }
    ~MenuRig() { GB::ResetForNewRun(); }
    void Draw()
    {
        device->BeginFrame(engine::Color::Black());
        drawer.Draw(world.GetRuntime(), *device);
        device->EndFrame();
    }
};

// The load of "03-Main" and its first frame (every component's start, the maps unlocked for the
// profile); no drawing. The menu's pictures are painted on the first start of a process: that
// start is reported apart as first_start_ms.
void BM_MainMenuSceneStart(benchmark::State& state)
{
    MenuRig rig;
    const auto firstBegin = std::chrono::steady_clock::now();
    rig.world.Load("03-Main");
    rig.world.Play(1);
    const double firstMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstBegin).count();
    for (auto _ : state)
    {
        state.PauseTiming();
        rig.world.Load("Elsewhere");
        state.ResumeTiming();
        rig.world.Load("03-Main");
        rig.world.Play(1);
    }
    state.counters["first_start_ms"] = firstMs;
}
BENCHMARK(BM_MainMenuSceneStart)->Unit(benchmark::kMillisecond);

// One frame of the Pirate lesson map, its logic and its drawing, while the chapter view glides
// from one panel to the next (sent back and forth whenever it comes to rest).
void BM_MainMenuFrameWhileAChapterSlides(benchmark::State& state)
{
    MenuRig rig;
    rig.world.Load("03-Main");
    rig.world.Play(30);
    engine::ScrollSnap& view =
        *rig.world.GetRuntime().FindFirstObjectOfType<MainManager>()->m_PirateLessonScrollView;
    int moving = 0;
    for (auto _ : state)
    {
        if (!view.IsMoving())
        {
            view.GoToScreen(view.CurrentScreen() == 0 ? 1 : 0);
        }
        rig.world.Play(1);
        rig.Draw();
        moving += view.IsMoving() ? 1 : 0;
    }
    state.counters["sliding_frames_fraction"] =
        static_cast<double>(moving) / static_cast<double>(state.iterations());
    state.counters["graphics"] = rig.drawer.LastStats().uiGraphics;
}
BENCHMARK(BM_MainMenuFrameWhileAChapterSlides)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
