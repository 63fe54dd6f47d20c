// The panel menu's star progress and screens, measured on the main thread:
//   ProfilToJson          the JSON text of a profile with all three languages filled (165 stars
//                         possible each, runs spread over them)
//   ProfilReadObject      that text read back from its parsed object (the parse not counted)
//   ProfilReadText        the same from the text in one pass (what the menu does at start)
//   ProfilParseThenReadObject  the same through a parsed tree: the parse, then ProfilReadObject
//   ProfilReadGenericTree the three languages read from generic value trees, values as text
//   PanelProfilesOpen     the menu start's reading of an account's six played profiles from the
//                         preference store (the store's reads included)
//   LessonMapSceneStart   loading a lesson map and its first frame: the labels refilled, the
//                         current profile's twenty buttons prepared (headless, nothing drawn)
//   CarouselFrameSliding  one frame of the menu scene while the theme carousel slides, headless
//                         (Headless) and drawn offscreen at 1280x720 (Drawn)
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/CarouselView.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/Profil.h"
#include "platform/media/ShippedFiles.h"
#include "platform/net/Json.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "scenes/PanelMenuScene.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// A profile a child has played for a while: in each language a few lessons with runs.
std::shared_ptr<Profil> PlayedProfil(const char* id = "7")
{
    auto profil = Profil::GetEmptyProfilWith3Themes(2);
    profil->Name() = "Léa";
    profil->SetID(id);
    int runs = 0;
    for (LanguageCode language : { LanguageCode::English, LanguageCode::Spanish, LanguageCode::French })
    {
        for (const auto& [key, theme] : profil->ThemeDatasFor(language)->Entries())
        {
            for (const auto& lesson : theme->Lessons())
            {
                for (const auto& exercice : lesson->Exercices())
                {
                    for (int i = 0; i < runs % 5; ++i)
                    {
                        exercice->AddOneRun();
                    }
                    ++runs;
                }
            }
        }
    }
    return profil;
}

// The same progress as generic trees: theme name -> {"Lessons": [...]}, every value a text.
std::string GenericTree(const std::shared_ptr<ThemeMap>& themes)
{
    std::string text = "{";
    bool firstTheme = true;
    for (const auto& [key, theme] : themes->Entries())
    {
        text += (firstTheme ? "\"" : ",\"") + key + "\":{\"Lessons\":[";
        firstTheme = false;
        bool firstLesson = true;
        for (const auto& lesson : theme->Lessons())
        {
            text += (firstLesson ? "{\"Name\":\"" : ",{\"Name\":\"") + lesson->Name() + "\",\"Exercices\":[";
            firstLesson = false;
            bool firstExercice = true;
            for (const auto& e : lesson->Exercices())
            {
                text += (firstExercice ? "{" : ",{");
                firstExercice = false;
                text += "\"Count\":\"" + std::to_string(e->Count()) + "\",\"Star\":\"" +
                        std::to_string(e->Star()) + "\",\"Finished\":\"" +
                        (e->Finished() ? "True" : "False") + "\"}";
            }
            text += "]}";
        }
        text += "]}";
    }
    return text + "}";
}

void BM_ProfilToJson(benchmark::State& state)
{
    auto profil = PlayedProfil();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        std::string text = profil->ToJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProfilToJson)->Unit(benchmark::kMicrosecond);

void BM_ProfilReadObject(benchmark::State& state)
{
    const engine::Json parsed = engine::Json::Parse(PlayedProfil()->ToJson());
    for (auto _ : state)
    {
        Profil read("7", parsed);
        benchmark::DoNotOptimize(read.MaxStar());
    }
}
BENCHMARK(BM_ProfilReadObject)->Unit(benchmark::kMicrosecond);

void BM_ProfilReadText(benchmark::State& state)
{
    const std::string text = PlayedProfil()->ToJson();
    for (auto _ : state)
    {
        Profil read("7", std::string_view(text));
        benchmark::DoNotOptimize(read.MaxStar());
    }
}
BENCHMARK(BM_ProfilReadText)->Unit(benchmark::kMicrosecond);

void BM_ProfilParseThenReadObject(benchmark::State& state)
{
    const std::string text = PlayedProfil()->ToJson();
    for (auto _ : state)
    {
        Profil read("7", engine::Json::Parse(text));
        benchmark::DoNotOptimize(read.MaxStar());
    }
}
BENCHMARK(BM_ProfilParseThenReadObject)->Unit(benchmark::kMicrosecond);

void BM_ProfilReadGenericTree(benchmark::State& state)
{
    auto profil = PlayedProfil();
    const engine::Json en = engine::Json::Parse(GenericTree(profil->ThemeDatas));
    const engine::Json es = engine::Json::Parse(GenericTree(profil->ThemeDatasES));
    const engine::Json fr = engine::Json::Parse(GenericTree(profil->ThemeDatasFR));
    for (auto _ : state)
    {
        Profil read(std::string("Léa"), "7", 2, en, es, fr);
        benchmark::DoNotOptimize(read.ThemeDatasFR);
    }
}
BENCHMARK(BM_ProfilReadGenericTree)->Unit(benchmark::kMicrosecond);

// A headless world on the shipped table with the panel scenes and a played profile current.
struct PanelBenchWorld
{
    explicit PanelBenchWorld()
    {
        GB::ResetForNewRun();
        LanguageSelector::ResetForTesting();
        PanelProfiles::ResetForTesting();
        MainMenuBehaviour::cameraProbe = [] { return true; };
        world = std::make_unique<engine::testing::TestWorld>(engine::testing::TestWorldOptions {
            .shippedFilesPath = std::string(SG_SOURCE_DIR) + "/content/shipped",
        });
        RegisterPanelScenes(world->Scenes());
        PanelProfiles::Open(PanelProfiles::kDeviceAccount);
        PanelProfiles::Add(PlayedProfil());
    }
    ~PanelBenchWorld()
    {
        world.reset();
        PanelProfiles::ResetForTesting();
        LanguageSelector::ResetForTesting();
        MainMenuBehaviour::LastPanel.reset();
        MainMenuBehaviour::previousPanels.clear();
        MainMenuBehaviour::cameraProbe = nullptr;
    }
    // Plays until the language table is in, waiting for its file between frames.
    void LoadTable()
    {
        auto* shipped = world->GetRuntime().GetFacility<engine::ShippedFiles>();
        for (int i = 0; i < 600 && LanguageSelector::Instance().actualLanguageData.empty(); ++i)
        {
            shipped->WaitForWorkersForTesting();
            world->Play(1);
        }
    }
    std::unique_ptr<engine::testing::TestWorld> world;
};

void BM_PanelProfilesOpen(benchmark::State& state)
{
    PanelBenchWorld bench;
    while (PanelProfiles::Add(PlayedProfil("")))
    {}
    for (auto _ : state)
    {
        PanelProfiles::Open(PanelProfiles::kDeviceAccount);
        benchmark::DoNotOptimize(PanelProfiles::Current());
    }
    if (PanelProfiles::Profiles().size() != PanelProfiles::kMaxProfiles)
    {
        state.SkipWithError("the six profiles were not read back");
    }
}
BENCHMARK(BM_PanelProfilesOpen)->Unit(benchmark::kMicrosecond);

void BM_LessonMapSceneStart(benchmark::State& state)
{
    PanelBenchWorld bench;
    bench.world->Load("MainMenuScene");
    bench.LoadTable();
    engine::Log::Attachment quiet = engine::Log::Attach(std::make_shared<engine::CaptureSink>());
    for (auto _ : state)
    {
        bench.world->Load("PirateMap");
    }
    if (bench.world->Scenes().ActiveSceneName() != "PirateMap")
    {
        state.SkipWithError("the map did not load");
    }
}
BENCHMARK(BM_LessonMapSceneStart)->Unit(benchmark::kMicrosecond);

void CarouselFrameSliding(benchmark::State& state, bool drawn)
{
    PanelBenchWorld bench;
    std::shared_ptr<engine::testing::Screenshot> shot;
    if (drawn)
    {
        shot = engine::testing::Screenshot::Attach(bench.world->GetRuntime(), 1280, 720).Value();
    }
    bench.world->Load("MainMenuScene");
    bench.LoadTable();
    auto* menu =
        bench.world->GetRuntime().FindFirstObjectOfType<MainMenuBehaviour>(engine::FindInactive::Include);
    menu->SwitchToThemeSelectionPanel();
    bench.world->Play(2);
    auto* carousel =
        bench.world->GetRuntime().FindFirstObjectOfType<CarouselView>(engine::FindInactive::Exclude);
    if (carousel == nullptr)
    {
        state.SkipWithError("no carousel on the theme panel");
        return;
    }
    int target = 0;
    int frame = 0;
    for (auto _ : state)
    {
        // A new slide every 10 frames of 1/60 s: each measured frame is inside a 0.333 s slide.
        if (frame++ % 10 == 0)
        {
            state.PauseTiming();
            target = (target + 1) % 3;
            carousel->GoToIndexSmooth(target);
            state.ResumeTiming();
        }
        bench.world->Play(1);
    }
}

void BM_CarouselFrameSliding_Headless(benchmark::State& state)
{
    CarouselFrameSliding(state, false);
}
BENCHMARK(BM_CarouselFrameSliding_Headless)->Unit(benchmark::kMicrosecond);

void BM_CarouselFrameSliding_Drawn(benchmark::State& state)
{
    CarouselFrameSliding(state, true);
}
BENCHMARK(BM_CarouselFrameSliding_Drawn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
