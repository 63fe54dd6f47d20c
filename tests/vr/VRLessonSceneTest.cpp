#include "scenes/VRLessonScene.h"

#include "VRLessonPlay.h"
#include "ar/VRUnlockLesson.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "platform/xr/HeadPose.h"
#include "platform/xr/HeadPoseInput.h"
#include "platform/xr/XRManagement.h"
#include "vr/GazePointer.h"
#include "vr/HeadTurnHint.h"
#include "vr/LevelManager.h"
#include "vr/SelectChar.h"
#include "vr/SelectCtrl.h"
#include "vr/SwtchCtrl.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::testing::Screenshot;

const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources";
constexpr float kFrame = 1.0f / 30;

// The menu's part of a lesson start: the exercise's content is loaded before the lesson scene.
class MenuStandIn : public engine::Component
{
protected:
    void Start() override
    {
        StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
    }
};

struct VRSceneFixture : ::testing::Test
{
    std::unique_ptr<engine::testing::TestWorld> world;

    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::is_directory(kBook / "Book"))
            << "run scripts/generate-content.sh " << SG_BUILD_DIR;
        GB::ResetForNewRun();
        world = std::make_unique<engine::testing::TestWorld>(
            engine::testing::TestWorldOptions { .contentPath = kBook.string() });
        world->Scenes().Register(std::string(SceneNames::kMain), [](engine::Scene& scene) {
            scene.CreateObject("Menu").AddComponent<MenuStandIn>();
        });
        RegisterVRLessonScenes(world->Scenes());
        world->Load(SceneNames::kMain);
        world->Play(2);
        world->GetRuntime().Scenes().LoadScene("VR110");
        world->Play(3, kFrame);
    }
    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }
    engine::Runtime& Runtime() { return world->GetRuntime(); }
    LevelManager& Level() { return *LevelManager::Registered(); }
    engine::Object& Find(const std::string& path)
    {
        engine::Object* object = Runtime().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Turns the head towards the object, as a child looking at it.
    void LookAt(const engine::Object& object)
    {
        engine::Object& head = Find("Player/Head");
        engine::HeadPose::Of(Runtime()).LookAlong(object.WorldPosition() - head.WorldPosition());
    }
    void Dwell(const std::string& path, double seconds = 1.1)
    {
        LookAt(Find(path));
        world->PlaySeconds(seconds, kFrame);
    }
    bool AudioIdle()
    {
        double now = Runtime().GetTime().UnscaledTimeSeconds();
        for (const auto& play : world->Audio().Plays())
        {
            if (!play.stopSeconds && now < play.startSeconds + play.lengthSeconds)
            {
                return false;
            }
        }
        return true;
    }
    void WaitForQuiet()
    {
        ASSERT_TRUE(world->PlayUntil([&] { return AudioIdle(); }, 1200, kFrame));
    }
    std::string Shot(const std::string& name)
    {
        auto shot = Screenshot::Attach(Runtime(), 1280, 720);
        EXPECT_TRUE(shot.IsOk());
        world->Play(1, kFrame);
        std::string path = Screenshot::OutputPath(SG_BUILD_DIR, name);
        EXPECT_TRUE(shot.Value()->SavePng(path).IsOk());
        Runtime().SetRenderer(nullptr);
        return path;
    }
};

TEST(VRLessonScenes, EveryLessonCodeBuildsItsTwelveSteps)
{
    GB::ResetForNewRun();
    engine::testing::TestWorld world({ .contentPath = kBook.string() });
    RegisterVRLessonScenes(world.Scenes());
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        world.Load(code.VRSceneName());
        ASSERT_NE(LevelManager::Registered(), nullptr) << code.Digits();
        EXPECT_EQ(LevelManager::Registered()->m_CharObjs.size(), 12u) << code.Digits();
        EXPECT_NE(world.GetRuntime().FindObject("Start"), nullptr) << code.Digits();
        EXPECT_NE(world.GetRuntime().FindFirstObjectOfType<VRUnlockLesson>(), nullptr);
        EXPECT_NE(world.GetRuntime().FindFirstObjectOfType<engine::HeadPoseInput>(), nullptr)
            << code.Digits() << ": a person at a window turns the head";
    }
    EXPECT_FALSE(world.Log().Contains(engine::Severity::Error, "cannot be built"));
    EXPECT_FALSE(world.Log().Contains(engine::Severity::Error, "no picture"));
    GB::ResetForNewRun();
}

TEST_F(VRSceneFixture, WholeLessonPlaysByGazeInStereoAndReturnsToTheMenu)
{
    auto* xr = Runtime().GetFacility<engine::XRManagement>();
    ASSERT_TRUE(xr->IsRunning()) << "stereo from the start";
    EXPECT_EQ(Level().m_CharObjs[0]->Name(), "Step0_father");
    EXPECT_FALSE(Level().m_CharObjs[0]->IsActiveSelf()) << "the steps wait for the start button";
    vr_test::LessonByGaze child(*world);
    bool played = child.Play([&](size_t step) {
        EXPECT_TRUE(xr->IsRunning()) << "every step in stereo";
        if (step == 0)
        {
            child.LookAt(*Level().m_CharObjs[0]);
            world->Play(1, kFrame);
            Shot("vr-step-stereo");
            child.LookAway();
        }
        if (step == 3)
        {
            engine::Object& right = *vr_test::LessonByGaze::Target(*Level().m_CharObjs[3]);
            child.Dwell(right, 0.5);
            auto* ring = Find("Player/Head").GetComponent<Interactions::GazePointer>()->loadingRound.Get();
            EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.05f) << "half full after half the dwell";
            Shot("vr-ring-half");
            child.LookAt(Find("MainFocusPoint"));
            world->Play(2, kFrame);
        }
    });
    ASSERT_TRUE(played) << child.Failure();
    EXPECT_EQ(Level().g_Idx, 11) << "the last next completes and stays on the last step";
    world->PlaySeconds(3.2, kFrame);
    EXPECT_EQ(Runtime().ActiveScene()->Name(), SceneNames::kMain);
    EXPECT_TRUE(GB::isThemeSelect);
}

TEST_F(VRSceneFixture, ModeSwitchByHoverShowsTheNormalCameraAndStopsStereo)
{
    Dwell("Start");
    WaitForQuiet();
    Dwell("ModeSwitch", 1.8);
    auto* xr = Runtime().GetFacility<engine::XRManagement>();
    EXPECT_FALSE(xr->IsRunning());
    EXPECT_TRUE(Find("Player/Head/NormalCamera").IsActiveSelf());
    LookAt(Find("Step0_father"));
    world->PlaySeconds(0.5, kFrame);
    Shot("vr-step-normal");
}

TEST_F(VRSceneFixture, TheHeadTurnHintShowsUntilTheHeadTurnsThenNeverAgainOnThisInstall)
{
    engine::Object* hint = Runtime().FindObject("Player/Head/Hud/TurnHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsActiveInHierarchy()) << "the first VR scene of this install shows it";
    Shot("vr-turn-hint");
    // A turn in its first moment is not taken as having seen it.
    engine::HeadPose::Of(Runtime()).Set(10, 0);
    world->PlaySeconds(0.5, kFrame);
    EXPECT_TRUE(hint->IsActiveInHierarchy());
    world->PlaySeconds(1.2, kFrame);
    EXPECT_TRUE(hint->IsActiveInHierarchy()) << "still up while the head rests";
    engine::HeadPose::Of(Runtime()).Set(20, 0);
    world->Play(2, kFrame);
    EXPECT_FALSE(hint->IsActiveInHierarchy()) << "the head turned: the child knows";
    auto* prefs = Runtime().GetFacility<engine::PreferenceStore>();
    EXPECT_EQ(prefs->GetInt(HeadTurnHint::kShownKey, 0), 1);

    Runtime().Scenes().LoadScene("VR110");
    world->Play(3, kFrame);
    hint = Runtime().FindObject("Player/Head/Hud/TurnHint");
    EXPECT_EQ(hint, nullptr) << "not shown again";
}

TEST_F(VRSceneFixture, TheHeadTurnHintGoesByItselfWhenTheHeadNeverTurns)
{
    world->PlaySeconds(HeadTurnHint::kMostSeconds - 0.5, kFrame);
    ASSERT_NE(Runtime().FindObject("Player/Head/Hud/TurnHint"), nullptr);
    world->PlaySeconds(1, kFrame);
    EXPECT_EQ(Runtime().FindObject("Player/Head/Hud/TurnHint"), nullptr);
    EXPECT_EQ(Runtime().GetFacility<engine::PreferenceStore>()->GetInt(HeadTurnHint::kShownKey, 0), 1);
}

// The hint is a picture without words: it reads the same under every interface language, and
// nothing of the scene around it turns English.
class VRHintLanguages : public VRSceneFixture, public ::testing::WithParamInterface<LanguageType>
{};

TEST_P(VRHintLanguages, TheHintIsShownInEveryInterfaceLanguage)
{
    GB::G_Lang = GetParam();
    Runtime().Scenes().LoadScene("VR110");
    world->Play(3, kFrame);
    engine::Object* hint = Runtime().FindObject("Player/Head/Hud/TurnHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsActiveInHierarchy());
    const char* names[] = { "english", "spanish", "french" };
    Shot(std::string("vr-turn-hint-") + names[static_cast<int>(GetParam())]);
    GB::G_Lang = LanguageType::English;
}

INSTANTIATE_TEST_SUITE_P(VRLessonScenes, VRHintLanguages,
                         ::testing::Values(LanguageType::English, LanguageType::Espanol,
                                           LanguageType::French));

} // namespace
