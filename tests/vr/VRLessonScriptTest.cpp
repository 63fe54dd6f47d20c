// A whole VR lesson played from a script of the kind authors write for `storyglass --play`: the
// script turns the head (gaze, gaze_at) and waits, nothing else. The script is written from the
// lesson's description, so that every lesson can be played the same way.
#include "VRLessonPlay.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/media/ResourceStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/XRManagement.h"
#include "scenes/VRLessonScene.h"
#include "vr/VRLessonDescription.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources";

class MenuStandIn : public engine::Component
{
protected:
    void Start() override
    {
        StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
    }
};

// What the child looks at to answer a step: its next button, its right answer, its right button.
std::string TargetName(const VRLessonStep& step)
{
    switch (step.kind)
    {
    case VRLessonStep::Kind::SelectCtrl:
        return "Answer_" + step.right;
    case VRLessonStep::Kind::WrongRight:
        return step.yesIsRight ? "Yes" : "No";
    case VRLessonStep::Kind::LearningChar:
        break;
    }
    return "Next";
}

// Start, then per step: look up while the step shows itself and speaks, then at its answer for a
// dwell; at the end, wait for the menu.
std::string PlayScript(const VRLessonDescription& lesson)
{
    std::string steps =
        R"({"wait_scene": "VR)" + lesson.code + R"("}, {"gaze_at": "Start"}, {"wait_s": 1.3})";
    for (const VRLessonStep& step : lesson.steps)
    {
        steps += R"(, {"gaze": {"yaw_deg": 0, "pitch_deg": 70}}, {"wait_s": 5})";
        steps += R"(, {"gaze_at": ")" + TargetName(step) + R"("}, {"wait_s": 1.5})";
    }
    steps += R"(, {"wait_scene": "03-Main", "timeout_s": 10})";
    return R"({"steps": [)" + steps + "]}";
}

TEST(VRLessonScript, AScriptOfGazeStepsPlaysLesson110ToTheMenu)
{
    ASSERT_TRUE(std::filesystem::is_directory(kBook / "Book"))
        << "run scripts/generate-content.sh " << SG_BUILD_DIR;
    GB::ResetForNewRun();
    engine::testing::TestWorld world({ .contentPath = kBook.string() });
    world.Scenes().Register(std::string(SceneNames::kMain), [](engine::Scene& scene) {
        scene.CreateObject("Menu").AddComponent<MenuStandIn>();
    });
    RegisterVRLessonScenes(world.Scenes());
    world.Load(SceneNames::kMain);
    world.Play(2);

    auto text = world.GetRuntime().GetFacility<engine::ResourceStore>()->LoadText(
        VRLessonDescription::ResourcePath("110"));
    ASSERT_TRUE(text);
    std::string error;
    auto lesson = VRLessonDescription::Parse(text->text, error);
    ASSERT_TRUE(lesson) << error;
    const std::string script = PlayScript(*lesson);
    // Kept beside the screenshots, as an example for authors.
    std::filesystem::create_directories(std::filesystem::path(SG_BUILD_DIR) / "screenshots");
    std::ofstream(std::filesystem::path(SG_BUILD_DIR) / "screenshots" / "vr110-play.json") << script;

    auto player = engine::ScriptPlayer::FromText(world.GetRuntime(), script);
    ASSERT_TRUE(player) << player.Error();
    player.Value()->Install(std::shared_ptr<engine::InputSource>(&world.Input(), [](auto*) {}));
    world.GetRuntime().Scenes().LoadScene("VR110");
    world.PlayUntil([&] { return player.Value()->IsFinished(); }, 6000, 1.0f / 30);
    ASSERT_TRUE(player.Value()->IsFinished());
    EXPECT_EQ(player.Value()->ExitCode(), 0) << player.Value()->Failure();
    EXPECT_TRUE(
        world.Log().Contains("Script passed: " + std::to_string(player.Value()->StepCount()) + " steps"));
    EXPECT_EQ(world.GetRuntime().ActiveScene()->Name(), SceneNames::kMain);
    EXPECT_TRUE(GB::isThemeSelect);
    GB::ResetForNewRun();
}

TEST(VRLessonDescriptionText, ARightAnswerMustBeOneOfTheAnswers)
{
    const std::string head = R"({"code": "110", "theme": "Pirate", "chapter": "Family", "exercise": "0",
                                 "setting": "deck", "steps": [{"kind": "SelectCtrl", "subject": "sister",
                                 "answers": ["aunt", "sister"], "right": )";
    std::string error;
    ASSERT_TRUE(VRLessonDescription::Parse(head + R"("sister"}]})", error)) << error;
    EXPECT_FALSE(VRLessonDescription::Parse(head + R"("uncle"}]})", error));
    EXPECT_NE(error.find("must be one of the answers"), std::string::npos) << error;
}

} // namespace
