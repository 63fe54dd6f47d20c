/*
 * Runs JSON scripts of user actions and waits against small scenes, and checks the verdict, the
 * exit code and the exact error text. The fixture builds a menu and a 3D scene, and Start parses a
 * script, gives it hooks for screenshots and camera views, and installs it over the world's input.
 * Playing frames then moves the script on, while a logging component turns the input it sees into
 * log lines that later steps wait for. A failed step ends the run, and an unreadable script is
 * refused before any frame is played.
 */
#include "platform/host/ScriptPlayer.h"

#include "UiFixtures.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene3d/Camera.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/InputField.h"
#include "platform/xr/HeadPose.h"
#include "platform/xr/HeadPoseFollower.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using engine::ScriptPlayer;

// Logs what the user did, the way the app's own components would notice it.
class InputLogger : public engine::Component
{
protected:
    void Update() override
    {
        const engine::Input& input = GetRuntime().GetInput();
        if (input.GetKeyDown(engine::Key::Escape))
        {
            engine::Log::Info("escape pressed");
        }
        if (input.GetViewerButtonDown(engine::ViewerButton::Trigger))
        {
            engine::Log::Info("trigger pressed");
        }
        // The text of one frame becomes one log line, so the step waiting for "typed hello" passes
        // only if the whole word arrives in the same frame.
        if (!input.TextTyped().empty())
        {
            engine::Log::Info("typed " + input.TextTyped());
        }
        // The ray goes through the camera as it stands in this frame, so what a press hits depends
        // on where the head has turned by then.
        if (input.GetMouseButtonDown())
        {
            if (auto* camera = engine::Camera::Main(GetRuntime()))
            {
                auto hit =
                    engine::Physics::Raycast(GetRuntime(), camera->ScreenPointToRay(input.MousePosition()));
                engine::Log::Info(hit ? "pressed on " + hit->object->Name()
                                      : std::string("pressed on nothing"));
            }
        }
    }
};

// "Menu" has a UI button "Play" that opens "Lesson" and a label "Score" that reads "1 / 60"; "Lesson" has a
// camera on a rig turned 90 degrees, a cube off to its side with a collider, and an object "Late" shown
// between 0.5 s and 1 s after the scene starts.
class ScriptPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the screenshot without checking it.
        auto attached = engine::testing::Screenshot::Attach(world.GetRuntime(), 320, 240);
        ASSERT_TRUE(attached) << attached.Error();
        shot = attached.Value();
        world.Scenes().Register("Menu", [this](engine::Scene& scene) {
            engine::Object& canvas = sgtest::MakeCanvas(scene);
            auto& play = sgtest::AddButton(canvas, "Play", { 200, 20, 100, 60 }, engine::Color::White());
            play.OnClick().AddPersistent([this] { world.Scenes().LoadScene("Lesson"); });
            sgtest::AddLabel(canvas, "Score", { 10, 100, 100, 30 }, "1 / 60", 20);
            scene.CreateObject("Logger").AddComponent<InputLogger>();
        });
        world.Scenes().Register("Lesson", [](engine::Scene& scene) {
            engine::Object& rig = scene.CreateObject("Rig");
            rig.SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
            // The camera sits on a child of the rig, so head angles add to the rig's 90 degrees
            // and a yaw of 0 looks along world +x.
            engine::Object& head = rig.CreateChild("Head");
            head.AddComponent<engine::Camera>();
            head.AddComponent<engine::HeadPoseFollower>();
            // World +x is straight ahead of the rig; the cube sits ahead and to the left.
            engine::Object& cube = scene.CreateObject("Cube");
            cube.SetLocalPosition({ 5, 0, 1 });
            // From about 5.1 units away, half of this 0.5 box covers roughly 2.8 degrees, so a ray
            // has to be aimed at the cube to hit it.
            cube.AddComponent<engine::BoxCollider>().SetSize({ 0.5f, 0.5f, 0.5f });
            engine::Object& late = scene.CreateObject("Late");
            late.SetActive(false);
            auto& logger = scene.CreateObject("Logger").AddComponent<InputLogger>();
            // The callbacks run after this builder has returned, so they copy a pointer instead of
            // referring to a local. They are scheduled on the logger because "Late" itself starts
            // inactive.
            engine::Object* lateObject = &late;
            logger.Invoke([lateObject] { lateObject->SetActive(true); }, 0.5);
            logger.Invoke([lateObject] { lateObject->SetActive(false); }, 1.0);
        });
        world.Load("Menu");
    }

    // Returns null after recording a failure when the script does not parse, so callers assert on
    // the result before they use it.
    std::shared_ptr<ScriptPlayer> Start(const std::string& script)
    {
        engine::ScriptHooks hooks;
        hooks.capture = [this](const std::string& path) { shot->SavePng(path).IsOk(); };
        hooks.camera = [this](const engine::ScriptCameraView& view) {
            // Stands in for a book that lacks one page. The text returned here ends up as the
            // reason in the script's error line, and the refused view is not recorded.
            if (view.pages.size() == 1 && view.pages[0] == "Missing/Page")
            {
                return engine::Status::Fail("no page Missing/Page in the book");
            }
            cameraViews.push_back(view);
            return engine::Status::Ok();
        };
        auto player = ScriptPlayer::FromText(world.GetRuntime(), script, hooks);
        EXPECT_TRUE(player) << player.Error();
        if (!player)
        {
            return nullptr;
        }
        // The world owns its input object, so the shared pointer gets a deleter that does nothing;
        // a normal one would destroy the input a second time.
        player.Value()->Install(std::shared_ptr<engine::InputSource>(&world.Input(), [](auto*) {}));
        return player.Value();
    }

    // Plays frames until the script ends, at most a minute of them.
    void PlayOut(ScriptPlayer& player)
    {
        // Hitting the frame limit does not fail by itself, which is why tests look at IsFinished,
        // the exit code or the failure text afterwards.
        world.PlayUntil([&] { return player.IsFinished(); }, 3600);
    }

    // Declared first and so destroyed last, after the screenshot that is attached to its runtime.
    engine::testing::TestWorld world;
    std::shared_ptr<engine::testing::Screenshot> shot;
    engine::testing::TempFolder output { "script" };
    std::vector<engine::ScriptCameraView> cameraViews;
};

TEST_F(ScriptPlayerTest, EveryStepKindPassesInOrderAndTheAppIsAskedToQuit)
{
    // The path is pasted into the JSON unescaped, so it must not contain a quote or a backslash.
    std::string shotPath = (output.Path() / "lesson.png").string();
    auto player = Start(R"({"steps": [
        {"wait_scene": "Menu", "timeout_s": 1},
        {"key": "Escape"},
        {"wait_log": "escape pressed", "timeout_s": 1},
        {"key": "Space"},
        {"type": "hello"},
        {"wait_log": "typed hello"},
        {"wait_text": {"name": "Score", "text": "1 / 60"}},
        {"click": "Play"},
        {"wait_scene": "Lesson", "timeout_s": 2},
        {"wait_shown": "Late", "timeout_s": 2},
        {"wait_hidden": "Late", "timeout_s": 2},
        {"wait_s": 0.25},
        {"wait_frames": 3},
        {"gaze_at": "Cube"},
        {"wait_frames": 1},
        {"click": "Cube"},
        {"wait_log": "pressed on Cube"},
        {"gaze": {"yaw_deg": 10, "pitch_deg": -5}},
        {"camera": {"page": "Pirate/Family/0/3", "tilt_deg": 20, "turn_deg": 5, "distance": 1.5}},
        {"camera": {"pages": ["Pirate/Family/0/3", "Pirate/Family/0/4"]}},
        {"camera": "none"},
        {"click_at": [160, 120]},
        {"screenshot": ")" +
                        shotPath + R"("}
    ]})");
    ASSERT_TRUE(player);
    PlayOut(*player);
    ASSERT_TRUE(player->IsFinished());
    EXPECT_EQ(player->Failure(), "");
    EXPECT_EQ(player->ExitCode(), 0);
    // The number counts every entry of the list above, waits included, so adding or removing a
    // step means changing it here.
    EXPECT_TRUE(world.Log().Contains("Script passed: 23 steps"));
    EXPECT_TRUE(world.GetRuntime().GetApplication().IsQuitRequested());
    EXPECT_TRUE(world.Log().Contains("trigger pressed")) << "Space is also the viewer's trigger";
    // Exactly one: the click on the cube. The later click_at goes through the middle of the 320 by
    // 240 screen when the head is at yaw 10, while the cube lies near yaw -11, so it must miss.
    EXPECT_EQ(world.Log().Count("pressed on Cube"), 1u);
    EXPECT_TRUE(world.Log().Contains("pressed on nothing"))
        << "click_at the middle, now that the head turned";
    EXPECT_TRUE(std::filesystem::exists(shotPath));

    // gaze_at turned the head within the rig so that the camera faced the cube; gaze then set it.
    engine::HeadPose& pose = engine::HeadPose::Of(world.GetRuntime());
    // The angles are absolute. Added to the roughly -11.31 degrees left by gaze_at, a yaw of 10
    // would read about -1.31.
    EXPECT_FLOAT_EQ(pose.YawDegrees(), 10);
    EXPECT_FLOAT_EQ(pose.PitchDegrees(), -5);
    // One view for each camera step, in script order. "none" also reaches the hook, as a view
    // without pages.
    ASSERT_EQ(cameraViews.size(), 3u);
    EXPECT_EQ(cameraViews[0].pages, std::vector<std::string> { "Pirate/Family/0/3" });
    EXPECT_FLOAT_EQ(cameraViews[0].tiltDegrees, 20);
    EXPECT_FLOAT_EQ(cameraViews[0].turnDegrees, 5);
    EXPECT_FLOAT_EQ(cameraViews[0].distance, 1.5f);
    EXPECT_EQ(cameraViews[1].pages.size(), 2u);
    EXPECT_TRUE(cameraViews[2].pages.empty()) << "none: the bare table";
}

TEST_F(ScriptPlayerTest, AFormFilledFieldAfterFieldKeepsEveryText)
{
    // The pointers are filled in when the scene is built and belong to that scene, so they may be
    // read only while "Form" is loaded.
    std::vector<engine::InputField*> fields;
    world.Scenes().Register("Form", [&fields](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        for (int i = 0; i < 2; ++i)
        {
            // The tops are at 10 and 70 and each field is 40 high, so the two do not overlap and a
            // click can focus only one of them.
            engine::Object& object =
                sgtest::AddPlaced(canvas, "Field" + std::to_string(i), { 10, 10 + 60.0f * i, 200, 40 });
            object.AddComponent<engine::Image>();
            auto& field = object.AddComponent<engine::InputField>();
            field.SetTextComponent(&sgtest::AddLabel(object, "Text", { 5, 5, 190, 30 }, "", 20));
            fields.push_back(&field);
        }
    });
    world.Load("Form");
    // Each text is typed right after its field's click, and the next click follows it at once.
    auto player = Start(R"({"steps": [
        {"click": "Field0"}, {"type": "Léa"},
        {"click": "Field1"}, {"type": "lea@example.org"},
        {"wait_frames": 1}
    ]})");
    ASSERT_TRUE(player);
    PlayOut(*player);
    EXPECT_EQ(player->Failure(), "");
    ASSERT_EQ(fields.size(), 2u);
    // The name has a letter outside ASCII, so typing must carry multi-byte characters through
    // whole.
    EXPECT_EQ(fields[0]->Text(), "Léa");
    EXPECT_EQ(fields[1]->Text(), "lea@example.org");
    EXPECT_TRUE(fields[1]->IsFocused());
}

TEST_F(ScriptPlayerTest, ClicksOneRightAfterTheOtherEachLandOnTheirButton)
{
    std::vector<std::string> clicked;
    world.Scenes().Register("Pad", [&clicked](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        for (const char* name : { "Left", "Right" })
        {
            // Wrapped in a string because comparing two char pointers would compare addresses. The
            // buttons span x 10 to 110 and 200 to 300, so a press that lands late or early shows
            // up as the wrong name or a missing one.
            const float x = std::string(name) == "Left" ? 10 : 200;
            auto& button = sgtest::AddButton(canvas, name, { x, 10, 100, 60 }, engine::Color::White());
            button.OnClick().AddPersistent([&clicked, name] { clicked.emplace_back(name); });
        }
    });
    world.Load("Pad");
    // Going back to "Left" shows that a button can be clicked again after another one, and that no
    // click is merged with the one before.
    auto player = Start(R"({"steps": [{"click": "Left"}, {"click": "Right"}, {"click": "Left"}]})");
    ASSERT_TRUE(player);
    PlayOut(*player);
    EXPECT_EQ(player->Failure(), "");
    EXPECT_EQ(clicked, (std::vector<std::string> { "Left", "Right", "Left" }));
}

TEST_F(ScriptPlayerTest, GazeAtTurnsTheHeadWithinItsRigOntoTheObject)
{
    // The load takes effect only at the next frame, so the script begins while "Menu" is still
    // active; its first step holds gaze_at back until the cube exists.
    world.Scenes().LoadScene("Lesson");
    auto player = Start(R"({"steps": [{"wait_scene": "Lesson"}, {"gaze_at": "Cube"}, {"wait_frames": 1}]})");
    ASSERT_TRUE(player);
    PlayOut(*player);
    ASSERT_EQ(player->ExitCode(), 0) << player->Failure();
    engine::Camera* camera = engine::Camera::Main(world.GetRuntime());
    ASSERT_NE(camera, nullptr);
    // The rig faces +x; the cube at (5, 0, 1) is 11.3 degrees to the left of that.
    EXPECT_NEAR(engine::HeadPose::Of(world.GetRuntime()).YawDegrees(), -11.31f, 0.01f);
    // Checks the result independently of the yaw: a ray straight out of the camera has to meet the
    // cube, which also fails if the pose never reached the camera.
    auto hit = engine::Physics::Raycast(
        world.GetRuntime(), { camera->GetObject().WorldPosition(), camera->GetObject().Forward() });
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), "Cube");
}

struct FailureCase
{
    // Becomes part of the generated test name, so it must be unique and made of letters and
    // digits.
    std::string name;
    std::string script;
    // The whole error line.
    std::string line;
};

// Adds a parameter to the existing fixture, so each case starts with a fresh world in the "Menu"
// scene.
class ScriptFailures : public ScriptPlayerTest, public ::testing::WithParamInterface<FailureCase>
{};

TEST_P(ScriptFailures, OneLineNamesTheStepAndTheRunEndsThere)
{
    auto player = Start(GetParam().script);
    ASSERT_TRUE(player);
    PlayOut(*player);
    ASSERT_TRUE(player->IsFinished());
    EXPECT_EQ(player->ExitCode(), 1);
    // Compared whole, so the step number counted from 1, the step as the script gave it and the
    // reason are all fixed wording.
    EXPECT_EQ(player->Failure(), GetParam().line);
    EXPECT_TRUE(world.Log().Contains(engine::Severity::Error, GetParam().line));
    // Two cases have a second step that waits for this text. Had that step run and timed out, its
    // own error line would have put the text in the log.
    EXPECT_FALSE(world.Log().Contains("never reached")) << "no step after the failed one runs";
    EXPECT_TRUE(world.GetRuntime().GetApplication().IsQuitRequested());
}

// The cases run in "Menu", where neither "Late" nor "Cube" exists. Waiting steps fail once their
// timeout has passed, and a wait for text adds what it found instead. A click on a missing object
// and a page refused by the camera hook have no timeout in their error.
INSTANTIATE_TEST_SUITE_P(
    ScriptPlayer, ScriptFailures,
    ::testing::Values(
        FailureCase {
            "SceneNeverComes",
            R"({"steps": [{"wait_scene": "Nowhere", "timeout_s": 0.5}, {"wait_log": "never reached"}]})",
            R"(Script failed at step 1 (wait_scene "Nowhere"): timed out after 0.5 s waiting for the scene)" },
        FailureCase {
            "LogLineNeverWritten",
            R"({"steps": [{"wait_frames": 2}, {"wait_log": "never written", "timeout_s": 1}]})",
            R"(Script failed at step 2 (wait_log "never written"): timed out after 1 s waiting for the log line)" },
        FailureCase {
            "ObjectStaysHidden", R"({"steps": [{"wait_shown": "Late", "timeout_s": 0.2}]})",
            R"(Script failed at step 1 (wait_shown "Late"): timed out after 0.2 s waiting for it to be shown)" },
        FailureCase { "TextThatIsNotThere",
                      R"({"steps": [{"wait_text": {"name": "Score", "text": "2 / 60"}, "timeout_s": 0.2}]})",
                      R"(Script failed at step 1 (wait_text "Score" "2 / 60"): timed out after 0.2 s )"
                      R"(waiting for the text (it reads "1 / 60"))" },
        FailureCase { "TextOfAnObjectNotShown",
                      R"({"steps": [{"wait_text": {"name": "Cube", "text": "1"}, "timeout_s": 0.2}]})",
                      R"(Script failed at step 1 (wait_text "Cube" "1"): timed out after 0.2 s )"
                      R"(waiting for the text (no object of that name is shown))" },
        FailureCase { "ClickOnNothingShown",
                      R"({"steps": [{"click": "Cube"}, {"wait_log": "never reached"}]})",
                      R"(Script failed at step 1 (click "Cube"): no object of that name is shown)" },
        FailureCase {
            "PageTheCameraCannotShow", R"({"steps": [{"camera": {"page": "Missing/Page"}}]})",
            R"(Script failed at step 1 (camera "Missing/Page"): no page Missing/Page in the book)" }),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(ScriptPlayerTest, AScriptThatCannotBeReadNamesItsFaultBeforeAnythingRuns)
{
    // Each entry pairs a script with the start of its error. Only the beginning is compared, since
    // the first message goes on after the colon with details that are not pinned down here.
    const std::pair<std::string, std::string> cases[] = {
        { R"({"step": []})", "the script is not {\"steps\": [...]}: " },
        { R"({"steps": [{"wait_frames": 1}, {"jump": "Play"}]})", "step 2: unknown step kind \"jump\"" },
        { R"({"steps": [{"key": "PageUp"}]})", "step 1: the app reads no key named \"PageUp\"" },
        { R"({"steps": [{"wait_s": "soon"}]})", "step 1: wait_s must be a number" },
        { R"({"steps": [{"click_at": [1]}]})", "step 1: click_at takes [x, y]" },
        { R"({"steps": [{"wait_text": "Score"}]})",
          "step 1: wait_text takes {\"name\": NAME, \"text\": TEXT}" },
        { R"({"steps": [{"wait_text": {"name": "Score"}}]})",
          "step 1: wait_text takes {\"name\": NAME, \"text\": TEXT}" },
        { R"({"steps": [{"click": "A", "key": "Escape"}]})",
          "step 1: one kind per step, not both click and key" },
        { R"({"steps": [{"camera": {"tilt_deg": 5}}]})",
          "step 1: camera needs \"page\", \"pages\" or \"none\"" },
    };
    for (const auto& [script, error] : cases)
    {
        // No hooks and no frames are needed, because these faults are found while the text is
        // parsed.
        auto player = ScriptPlayer::FromText(world.GetRuntime(), script);
        ASSERT_FALSE(player) << script;
        EXPECT_TRUE(player.Error().starts_with(error)) << player.Error();
    }
}

// A script is read whole into memory: one past the cap, or a FIFO that would never end, is refused
// at once with a reason; a script within it plays.
TEST_F(ScriptPlayerTest, AScriptFileOverTheCapOrNotAFileIsRefusedWithoutReadingOn)
{
    engine::testing::TempFolder folder("scripts");
    const std::string steps = R"({"steps": [{"wait_frames": 1}]})";
    std::ofstream(folder / "short.json") << steps;
    {
        // The inner scope closes the stream, so the data is on disk before the file is read back.
        std::ofstream huge(folder / "huge.json");
        huge << steps;
        // JSON allows trailing spaces, so the content stays valid and size is the only ground for
        // refusal: the padding alone equals the cap, and the 31 bytes of script before it push the
        // file over.
        huge << std::string(ScriptPlayer::kMaxScriptBytes, ' ');
    }
    // Nothing ever writes to this pipe. An ordinary blocking open for reading would wait for a
    // writer and hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);

    auto played = ScriptPlayer::FromFile(world.GetRuntime(), (folder / "short.json").string());
    ASSERT_TRUE(played) << played.Error();
    const std::pair<const char*, std::string> refused[] = {
        { "huge.json", "larger than " + std::to_string(ScriptPlayer::kMaxScriptBytes) + " bytes" },
        { "fifo.json", "not a regular file" },
    };
    for (const auto& [name, reason] : refused)
    {
        auto player = ScriptPlayer::FromFile(world.GetRuntime(), (folder / name).string());
        ASSERT_FALSE(player) << name;
        // The message has to give both the full path and the reason, so the two are searched for
        // separately.
        EXPECT_NE(player.Error().find("cannot read the script " + (folder / name).string()),
                  std::string::npos)
            << player.Error();
        EXPECT_NE(player.Error().find(reason), std::string::npos) << player.Error();
    }
}

TEST_F(ScriptPlayerTest, TheAppStoppingFirstFailsTheStepItWasOn)
{
    // The first step is over after a couple of frames, and the second waits far longer than the
    // ten frames played, so the script is sure to be on step 2 when it is abandoned.
    auto player = Start(R"({"steps": [{"wait_frames": 2}, {"wait_s": 100}]})");
    ASSERT_TRUE(player);
    world.Play(10);
    EXPECT_FALSE(player->IsFinished());
    // The text passed in takes the place of a step's own reason, and the run then counts as failed
    // with exit code 1.
    player->Abandon("the app stopped after 10 frames");
    EXPECT_EQ(player->ExitCode(), 1);
    EXPECT_EQ(player->Failure(), "Script failed at step 2 (wait_s 100): the app stopped after 10 frames");
}

} // namespace
