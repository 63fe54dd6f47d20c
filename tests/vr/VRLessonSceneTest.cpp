/*
 * Plays complete VR lesson scenes on the generated book content and checks steps, sounds, hints,
 * celebration and the return to the menu. The fixture opens a main scene that loads an exercise's
 * content and then the lesson scene, in that order, since the lesson is built from that content.
 * Tests turn the head pose towards objects, play simulated time and read the result from the
 * registered LevelManager, the list of audio plays and the stored preferences. GB holds state
 * outside the world, so it is reset before and after each test.
 */
#include "scenes/VRLessonScene.h"

#include "VRLessonPlay.h"
#include "ar/Celebration.h"
#include "ar/VRUnlockLesson.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "platform/xr/HeadPose.h"
#include "platform/xr/HeadPoseInput.h"
#include "platform/xr/XRManagement.h"
#include "scenes/LessonCheers.h"
#include "vr/AnswerBtns.h"
#include "vr/GazePointer.h"
#include "vr/HeadTurnHint.h"
#include "vr/LevelManager.h"
#include "vr/SelectChar.h"
#include "vr/SelectCtrl.h"
#include "vr/SwtchCtrl.h"
#include "vr/WrongRight.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using engine::testing::Screenshot;

// The content lies in the build directory and has to be generated before these tests can run.
const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources";
// Frame limits below count in these steps: 30 frames are one second, so a limit of 300 means ten
// seconds.
constexpr float kFrame = 1.0f / 30;

// The menu's part of a lesson start: the exercise's content is loaded before the lesson scene.
class MenuStandIn : public engine::Component
{
public:
    // Read in Start, so it has to be set straight after the component is added, before the first
    // frame.
    int exercise { 0 };

protected:
    void Start() override
    {
        // Loading runs as a routine over frames, so the world must play on before the lesson scene
        // is opened.
        StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", exercise));
    }
};

struct VRSceneFixture : ::testing::Test
{
    // Held by pointer so that it can be made after GB is reset and destroyed before GB is reset
    // again.
    std::unique_ptr<engine::testing::TestWorld> world;

    void SetUp() override
    {
        // When this fails, the test body is skipped but TearDown still runs, with no world made;
        // resetting the empty pointer does nothing.
        ASSERT_TRUE(std::filesystem::is_directory(kBook / "Book"))
            << "run scripts/generate-content.sh " << SG_BUILD_DIR;
        GB::ResetForNewRun();
        world = std::make_unique<engine::testing::TestWorld>(
            engine::testing::TestWorldOptions { .contentPath = kBook.string() });
        // Called from SetUp rather than a constructor, so the override of a derived fixture takes
        // effect. The lambda below keeps a copy because the main scene is built again when a
        // lesson returns to it.
        int exercise = Exercise();
        world->Scenes().Register(std::string(SceneNames::kMain), [exercise](engine::Scene& scene) {
            scene.CreateObject("Menu").AddComponent<MenuStandIn>().exercise = exercise;
        });
        RegisterVRLessonScenes(world->Scenes());
        world->Load(SceneNames::kMain);
        world->Play(2);
        // The exercise is the last digit of the scene name: 0 opens VR110 and 4 opens VR114.
        world->GetRuntime().Scenes().LoadScene("VR11" + std::to_string(exercise));
        world->Play(3, kFrame);
    }
    // The Pirate family lesson opened: 110 unless a fixture says otherwise.
    virtual int Exercise() const { return 0; }
    void TearDown() override
    {
        // The world goes first, so its objects are gone before the state in GB is cleared.
        world.reset();
        GB::ResetForNewRun();
    }
    engine::Runtime& Runtime() { return world->GetRuntime(); }
    // Needs a lesson scene to be up, as nothing is registered without one.
    LevelManager& Level() { return *LevelManager::Registered(); }
    // Ends the test (not the run) when the object is missing.
    engine::Object& Find(const std::string& path)
    {
        engine::Object* object = Runtime().FindObject(path);
        if (object == nullptr)
        {
            throw std::runtime_error("no object " + path);
        }
        return *object;
    }
    // Turns the head towards the object, as a child looking at it.
    void LookAt(const engine::Object& object)
    {
        engine::Object& head = Find("Player/Head");
        engine::HeadPose::Of(Runtime()).LookAlong(object.WorldPosition() - head.WorldPosition());
    }
    // The default of 1.1 seconds is 33 frames, a little more than the one-second dwell, so a look
    // ends in exactly one click.
    void Dwell(const std::string& path, double seconds = 1.1) { Dwell(Find(path), seconds); }
    bool AudioIdle()
    {
        double now = Runtime().GetTime().UnscaledTimeSeconds();
        for (const auto& play : world->Audio().Plays())
        {
            // A play counts as sounding until it is stopped or its length has run out: one begun
            // at 2.0 with a length of 1.2 is over at 3.2. Audio is measured against unscaled time.
            if (!play.stopSeconds && now < play.startSeconds + play.lengthSeconds)
            {
                return false;
            }
        }
        return true;
    }
    void WaitForQuiet()
    {
        // Returns at the first silent frame, which may be just a gap between two sounds;
        // LessonByGaze::WaitForQuiet waits a second more and checks again. A failed assertion
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(world->PlayUntil([&] { return AudioIdle(); }, 1200, kFrame));
    }
    // at() throws for an index past the last step, which ends the test instead of reading beyond
    // the list.
    engine::Object& Step(size_t index) { return *Level().m_CharObjs.at(index); }
    // A child of a step ("Next", "Prev"); the test stops when it has none.
    engine::Object& StepPart(size_t index, const std::string& name)
    {
        engine::Object* part = Step(index).FindChild(name);
        if (part == nullptr)
        {
            throw std::runtime_error("step " + std::to_string(index) + " has no " + name);
        }
        return *part;
    }
    void Dwell(const engine::Object& object, double seconds = 1.1)
    {
        LookAt(object);
        world->PlaySeconds(seconds, kFrame);
    }
    // Plays until the lesson stands at step `index`; the test stops when it never does.
    void PlayUntilStep(int index)
    {
        if (!world->PlayUntil([&] { return Level().g_Idx == index; }, 300, kFrame))
        {
            throw std::runtime_error("step " + std::to_string(index) + " never came");
        }
    }
    // How often the clip has played since the play numbered `from`.
    size_t PlaysOf(const std::string& clipName, size_t from = 0)
    {
        // A play's number is its index in this list, so a number from PlaysSoFar lets a test count
        // only what came later. Clearing the list would make earlier numbers meaningless.
        const auto& plays = world->Audio().Plays();
        size_t count = 0;
        for (size_t i = from; i < plays.size(); ++i)
        {
            count += plays[i].clipName == clipName ? 1 : 0;
        }
        return count;
    }
    size_t PlaysSoFar() { return world->Audio().Plays().size(); }
    // Takes one frame of lesson time, since the picture is drawn by playing a frame with the
    // renderer attached. The renderer is removed again so that the frames after it run without
    // drawing.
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

// Opens the lesson scenes directly, with no main scene before them, one after another in the same
// world.
TEST(VRLessonScenes, EveryLessonCodeBuildsItsTwelveSteps)
{
    GB::ResetForNewRun();
    engine::testing::TestWorld world({ .contentPath = kBook.string() });
    RegisterVRLessonScenes(world.Scenes());
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        world.Load(code.VRSceneName());
        // Stops the test here because the next line reads through the pointer.
        ASSERT_NE(LevelManager::Registered(), nullptr) << code.Digits();
        EXPECT_EQ(LevelManager::Registered()->m_CharObjs.size(), 12u) << code.Digits();
        EXPECT_NE(world.GetRuntime().FindObject("Start"), nullptr) << code.Digits();
        EXPECT_NE(world.GetRuntime().FindFirstObjectOfType<VRUnlockLesson>(), nullptr);
        EXPECT_NE(world.GetRuntime().FindFirstObjectOfType<engine::HeadPoseInput>(), nullptr)
            << code.Digits() << ": a person at a window turns the head";
    }
    // Checked once after the loop: the log belongs to the shared world and has gathered the errors
    // of all the lessons by then.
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
    // The callback runs when a step has become quiet and before it is answered, so it can look
    // around as long as it does not finish a dwell.
    bool played = child.Play([&](size_t step) {
        EXPECT_TRUE(xr->IsRunning()) << "every step in stereo";
        if (step == 0)
        {
            child.LookAt(*Level().m_CharObjs[0]);
            world->Play(1, kFrame);
            Shot("vr-step-stereo");
            // Takes the gaze off the step after the picture, before the lesson goes on.
            child.LookAway();
        }
        if (step == 3)
        {
            engine::Object& right = *vr_test::LessonByGaze::Target(*Level().m_CharObjs[3]);
            // Half of the one-second dwell, so the ring should stand at 0.5. One frame adds about
            // 0.033, which the tolerance of 0.05 covers.
            child.Dwell(right, 0.5);
            auto* ring = Find("Player/Head").GetComponent<Interactions::GazePointer>()->loadingRound.Get();
            EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.05f) << "half full after half the dwell";
            Shot("vr-ring-half");
            // Leaving the answer breaks off the half-finished dwell; Play then starts a full one
            // of its own.
            child.LookAt(Find("MainFocusPoint"));
            world->Play(2, kFrame);
        }
    });
    ASSERT_TRUE(played) << child.Failure();
    // Twelve steps end at index 11, and there is no further step to move to.
    EXPECT_EQ(Level().g_Idx, 11) << "the last next completes and stays on the last step";
    // The celebration holds the scene for three seconds; the extra 0.2 lets the menu load.
    world->PlaySeconds(3.2, kFrame);
    EXPECT_EQ(Runtime().ActiveScene()->Name(), SceneNames::kMain);
    EXPECT_TRUE(GB::isThemeSelect);
}

// A wrong character gazed at shakes while its sound plays, and a friendly voice says "try again"
// after it; the lesson's end celebrates in front of the eyes, with the spoken
// "well done", for its three seconds before the menu.
TEST_F(VRSceneFixture, AWrongChoiceShakesAndSaysTryAgainAndTheEndCelebratesBeforeTheMenu)
{
    vr_test::LessonByGaze child(*world);
    // Limits the wrong choice to the first select step, so later ones are simply answered.
    bool triedWrong = false;
    bool played = child.Play([&](size_t step) {
        auto* choice = Level().m_CharObjs[step]->GetComponent<SelectCtrl>();
        if (choice == nullptr || triedWrong)
        {
            return;
        }
        triedWrong = true;
        engine::Object* wrong = nullptr;
        for (const auto& answer : choice->answers)
        {
            if (answer && !answer->isTrueAnswer)
            {
                wrong = &answer->GetObject();
            }
        }
        // Inside a lambda a failed assertion leaves only the callback, and the lesson would play
        // on.
        ASSERT_NE(wrong, nullptr);
        // A copy, as the shake changes the object's own position.
        const engine::Vector3 rest = wrong->LocalTransform().localPosition;
        // With the list empty, the first play to appear is the reaction to the wrong choice.
        world->Audio().ClearPlays();
        child.LookAt(*wrong);
        ASSERT_TRUE(world->PlayUntil([&] { return !world->Audio().Plays().empty(); }, 120, kFrame));
        EXPECT_EQ(world->Audio().Plays().back().clipName, "fail");
        // A shake passes through the rest position, so a single frame could show no shift at all.
        // The largest distance over ten frames, a third of a second, is taken instead.
        float furthest = 0;
        for (int frame = 0; frame < 10; ++frame)
        {
            world->Play(1, kFrame);
            furthest = std::max(furthest, std::abs(wrong->LocalTransform().localPosition.x - rest.x));
        }
        EXPECT_GT(furthest, 0.01f) << "it shakes";
        // Looking away keeps the gaze from choosing the same answer again while the sounds are
        // awaited.
        child.LookAway();
        ASSERT_TRUE(child.WaitForQuiet());
        // Compared exactly: the shake has to put the answer back where it was, not merely near it.
        EXPECT_EQ(wrong->LocalTransform().localPosition.x, rest.x);
        std::vector<std::string> heard;
        for (const auto& play : world->Audio().Plays())
        {
            heard.push_back(play.clipName);
        }
        // Comparing the complete list also rules out a repeated fail sound and any other clip in
        // between.
        EXPECT_EQ(heard, (std::vector<std::string> { "fail", "try_again" }));
        EXPECT_EQ(Level().g_Idx, static_cast<int>(step)) << "the step waits for the right answer";
    });
    ASSERT_TRUE(played) << child.Failure();
    // Without a select step the callback would return early each time and its checks would pass
    // unseen.
    EXPECT_TRUE(triedWrong) << "VR110 has a step that picks among characters";
    engine::Object& layer = Find("Player/Head/CelebrationCtrl/Celebration");
    // Play returns right after the last dwell, so this moment lies early in the three seconds of
    // celebration.
    world->PlaySeconds(0.5, kFrame);
    EXPECT_TRUE(layer.IsActiveInHierarchy());
    engine::Object* headUpWord = Find("Player/Head/Hud").FindChild("Word");
    ASSERT_NE(headUpWord, nullptr);
    EXPECT_FALSE(headUpWord->IsActiveSelf())
        << "the last step's head-up word picture does not stand in front of the celebration";
    const engine::Sprite& words =
        Find("Player/Head/CelebrationCtrl/Celebration/WellDone").GetComponent<engine::Image>()->GetSprite();
    ASSERT_TRUE(words.texture);
    EXPECT_EQ(words.texture->name, "well_done_written");
    bool spoken = false;
    for (const auto& play : world->Audio().Plays())
    {
        spoken |= play.clipName == "well_done";
    }
    EXPECT_TRUE(spoken);
    child.LookAway();
    world->PlaySeconds(0.7, kFrame);
    Shot("vr-celebration");
    EXPECT_EQ(Runtime().ActiveScene()->Name(), "VR110") << "wherever the head looks, it is in front of it";
    // 0.5, 0.7 and 2.2 seconds make 3.4, past the three seconds, while the check above at about
    // 1.2 still finds the lesson scene.
    world->PlaySeconds(2.2, kFrame);
    EXPECT_EQ(Runtime().ActiveScene()->Name(), SceneNames::kMain);
}

// A world canvas draws no text: the celebration writes its words with the book's picture of
// them, a different one in each interface language.
TEST_F(VRSceneFixture, TheCelebrationWritesWellDoneInTheChildsLanguage)
{
    auto* store = Runtime().GetFacility<engine::ResourceStore>();
    ASSERT_NE(store, nullptr);
    std::vector<std::vector<std::uint8_t>> seen;
    for (LanguageType language : { LanguageType::English, LanguageType::Espanol, LanguageType::French })
    {
        SCOPED_TRACE(std::string(NameOf(language)));
        // Set before the scene is loaded, so that the scene is built in this language.
        GB::G_Lang = language;
        Runtime().Scenes().LoadScene("VR110");
        world->Play(3, kFrame);
        Celebration* party = Celebration::InScene(Runtime());
        ASSERT_NE(party, nullptr);
        // Started directly, which spares playing twelve steps for each language.
        party->Begin();
        world->PlaySeconds(0.7, kFrame);
        const engine::Sprite& words = Find("Player/Head/CelebrationCtrl/Celebration/WellDone")
                                          .GetComponent<engine::Image>()
                                          ->GetSprite();
        ASSERT_TRUE(words.texture);
        std::shared_ptr<engine::Texture> expected =
            store->LoadTexture(LessonCheers::CommonsPath(language, "well_done_written"));
        ASSERT_TRUE(expected);
        // The pixels are compared because the same picture name is used for each language and
        // could not tell them apart.
        EXPECT_EQ(words.texture->pixels, expected->pixels);
        engine::Object* turnHint = Find("Player/Head/Hud").FindChild("TurnHint");
        ASSERT_NE(turnHint, nullptr);
        EXPECT_FALSE(turnHint->IsActiveSelf()) << "the head-turn hint does not cover the stars";
        // The width to height ratio tells the wide card of words from a roughly square picture.
        EXPECT_GT(words.texture->width, 3 * words.texture->height) << "a card of words, not the star";
        seen.push_back(words.texture->pixels);
        Shot("vr-celebration-" + std::string(NameOf(language)));
    }
    // Needed besides the comparison with the store: if two languages held the same picture there,
    // each would still match its own file.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_NE(seen[1], seen[2]);
}

TEST_F(VRSceneFixture, ModeSwitchByHoverShowsTheNormalCameraAndStopsStereo)
{
    Dwell("Start");
    WaitForQuiet();
    // Held longer than the usual 1.1 seconds so that the switch has time to act.
    Dwell("ModeSwitch", 1.8);
    auto* xr = Runtime().GetFacility<engine::XRManagement>();
    EXPECT_FALSE(xr->IsRunning());
    EXPECT_TRUE(Find("Player/Head/NormalCamera").IsActiveSelf());
    LookAt(Step(0));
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
    // The head has now rested at 10 degrees for 1.7 seconds and the hint stays. It is the later
    // move from 10 to 20 that counts as a turn.
    world->PlaySeconds(1.2, kFrame);
    EXPECT_TRUE(hint->IsActiveInHierarchy()) << "still up while the head rests";
    engine::HeadPose::Of(Runtime()).Set(20, 0);
    world->Play(2, kFrame);
    EXPECT_FALSE(hint->IsActiveInHierarchy()) << "the head turned: the child knows";
    auto* prefs = Runtime().GetFacility<engine::PreferenceStore>();
    // The stored flag outlives the scene, and it is what keeps the hint away after the reload
    // below.
    EXPECT_EQ(prefs->GetInt(HeadTurnHint::kShownKey, 0), 1);

    Runtime().Scenes().LoadScene("VR110");
    world->Play(3, kFrame);
    // Looked up again because the reload replaced the scene's objects and the old pointer no
    // longer refers to one. Null means that the hint was not built, not that it is merely hidden.
    hint = Runtime().FindObject("Player/Head/Hud/TurnHint");
    EXPECT_EQ(hint, nullptr) << "not shown again";
}

TEST_F(VRSceneFixture, TheHeadTurnHintGoesByItselfWhenTheHeadNeverTurns)
{
    // SetUp has already played three frames, so this stops about 0.4 seconds before the limit, and
    // the next second passes it.
    world->PlaySeconds(HeadTurnHint::kMostSeconds - 0.5, kFrame);
    ASSERT_NE(Runtime().FindObject("Player/Head/Hud/TurnHint"), nullptr);
    world->PlaySeconds(1, kFrame);
    EXPECT_EQ(Runtime().FindObject("Player/Head/Hud/TurnHint"), nullptr);
    // Running out of time also counts as shown, so a child who never turned the head does not get
    // the hint again.
    EXPECT_EQ(Runtime().GetFacility<engine::PreferenceStore>()->GetInt(HeadTurnHint::kShownKey, 0), 1);
}

// The hint is a picture without words: it reads the same under every interface language, and
// nothing of the scene around it turns English.
class VRHintLanguages : public VRSceneFixture, public ::testing::WithParamInterface<LanguageType>
{};

TEST_P(VRHintLanguages, TheHintIsShownInEveryInterfaceLanguage)
{
    GB::G_Lang = GetParam();
    // SetUp opened the lesson before the language was set, so it is loaded again. Its few frames
    // did not use up the hint, which is therefore still due.
    Runtime().Scenes().LoadScene("VR110");
    world->Play(3, kFrame);
    engine::Object* hint = Runtime().FindObject("Player/Head/Hud/TurnHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsActiveInHierarchy());
    // Indexed by the numeric value of LanguageType, so the order here must follow that enum.
    const char* names[] = { "english", "spanish", "french" };
    Shot(std::string("vr-turn-hint-") + names[static_cast<int>(GetParam())]);
    GB::G_Lang = LanguageType::English;
}

INSTANTIATE_TEST_SUITE_P(VRLessonScenes, VRHintLanguages,
                         ::testing::Values(LanguageType::English, LanguageType::Espanol,
                                           LanguageType::French));

// Every learning step's next arrow stands where the last one stood.
TEST_F(VRSceneFixture, AGazeRestingOnTheNextArrowClicksOnceTheNextStepsArrowWaitsForANewLook)
{
    Dwell("Start");
    WaitForQuiet();
    LookAt(StepPart(0, "Next"));
    // Long enough for four dwells of one second. If a resting gaze clicked again, the lesson would
    // run on past step 1.
    world->PlaySeconds(4.5, kFrame);
    EXPECT_EQ(Level().g_Idx, 1) << "one click, then the arrow of step 1 waits for the gaze to come back";
    // The name is played once on arrival; a second play would mean that the step had been shown or
    // looked at again.
    EXPECT_EQ(PlaysOf(LessonLanguageManager::INSTANCE().AudioLesson()[1]->name), 1u)
        << "step 1 says its name";
    // Two frames of sky take the gaze off the arrow, so the following dwell is a new look.
    engine::HeadPose::Of(Runtime()).Set(0, 70);
    world->Play(2, kFrame);
    Dwell(StepPart(1, "Next"));
    EXPECT_EQ(Level().g_Idx, 2) << "looking again clicks";
}

TEST_F(VRSceneFixture, PreviousFromStepOneBringsBackStepZeroWhichSaysItsNameThreeTimesAgain)
{
    Dwell("Start");
    WaitForQuiet();
    Dwell(StepPart(0, "Next"));
    ASSERT_EQ(Level().g_Idx, 1);
    WaitForQuiet();
    // Step 0 has already said its name at the start of the lesson; only plays from here on belong
    // to the second showing.
    size_t before = PlaysSoFar();
    Dwell(StepPart(1, "Prev"));
    ASSERT_EQ(Level().g_Idx, 0);
    EXPECT_TRUE(Step(0).IsActiveSelf());
    EXPECT_FALSE(Step(1).IsActiveSelf());
    // The pose's second separates the sparkle from the name. Without this wait, the silence
    // between them could be taken for the end.
    world->PlaySeconds(1.2, kFrame);
    WaitForQuiet();
    const std::string name = LessonLanguageManager::INSTANCE().AudioLesson()[0]->name;
    EXPECT_EQ(PlaysOf(name, before), 1u) << "after its sparkle and pose";
    // The showing itself says the name once and the first two looks bring it to three, so the
    // third look has to add nothing.
    for (int look = 0; look < 3; ++look)
    {
        // Each round starts from the sky; a gaze that stayed on the step would not be a new look.
        engine::HeadPose::Of(Runtime()).Set(0, 70);
        world->Play(2, kFrame);
        LookAt(Step(0));
        world->Play(2, kFrame);
        WaitForQuiet();
    }
    EXPECT_EQ(PlaysOf(name, before), 3u) << "three times in all for this showing, the last look says nothing";
}

struct VRQuestionLessonFixture : VRSceneFixture
{
    // Learning and question steps in turn: step 1 asks whether a picture fits.
    int Exercise() const override { return 2; }
};

TEST_F(VRQuestionLessonFixture, AnAnsweredQuestionShownAgainByPreviousStartsOverFromItsSparkle)
{
    Dwell("Start");
    WaitForQuiet();
    Dwell(StepPart(0, "Next"));
    ASSERT_EQ(Level().g_Idx, 1);
    auto* question = Level().m_CharObjs[1]->GetComponent<WrongRight>();
    ASSERT_NE(question, nullptr);
    WaitForQuiet();
    engine::Object* right = vr_test::LessonByGaze::Target(*Level().m_CharObjs[1]);
    ASSERT_NE(right, nullptr);
    // No fixed dwell here: PlayUntilStep plays the look, the answer's sound and the change to step
    // 2 in one go.
    LookAt(*right);
    PlayUntilStep(2);
    engine::HeadPose::Of(Runtime()).Set(0, 70);
    world->Play(2, kFrame);
    WaitForQuiet();
    Dwell(StepPart(2, "Prev"));
    ASSERT_EQ(Level().g_Idx, 1);

    // As the first time: nothing but the sparkle until the question is asked.
    for (const auto* hidden :
         { &question->m_SucessObj, &question->m_QuestionObj, &question->m_btnObjs, &question->m_Title })
    {
        EXPECT_FALSE((*hidden)->IsActiveSelf()) << (*hidden)->Name();
    }
    LookAt(*right);
    // Three frames are about 0.1 seconds, short enough that the sparkle is still running and the
    // buttons are still hidden.
    world->Play(3, kFrame);
    EXPECT_FALSE(question->_isSucceed) << "a hidden button takes no answer";
    engine::HeadPose::Of(Runtime()).Set(0, 70);
    WaitForQuiet();
    EXPECT_TRUE(question->m_QuestionObj->IsActiveSelf());
    EXPECT_TRUE(question->m_btnObjs->IsActiveSelf());
    EXPECT_FALSE(question->m_SucessObj->IsActiveSelf());
    // Answering once more shows that the restarted question can be completed, not just displayed.
    LookAt(*right);
    PlayUntilStep(2);
}

struct VRSelectLessonFixture : VRSceneFixture
{
    // Ends with two select steps in a row, their answers on the same places.
    int Exercise() const override { return 4; }
};

TEST_F(VRSelectLessonFixture, TheGazeLeftOnAnAnswerChoosesNothingInTheNextSelectStep)
{
    // Set before the start button is used, so the lesson opens at step 10 and the earlier steps
    // need not be played.
    Level().g_Idx = 10;
    Dwell("Start");
    vr_test::LessonByGaze child(*world);
    // The longer wait also covers the second in which the answers' poses appear; before that they
    // take no gaze.
    ASSERT_TRUE(child.WaitForQuiet());
    engine::Object* right = vr_test::LessonByGaze::Target(*Level().m_CharObjs[10]);
    ASSERT_NE(right, nullptr);
    // From elsewhere: the start button may have stood where this answer came up.
    child.LookAway();
    world->Play(2, kFrame);
    LookAt(*right);
    PlayUntilStep(11);
    // Taken once step 11 has come, so the right sound that ended step 10 is not counted.
    size_t before = PlaysSoFar();
    // The head stays still through the next step's sparkle, question and a good while after.
    world->PlaySeconds(8, kFrame);
    EXPECT_EQ(Level().g_Idx, 11);
    // Both flags are static and shared by the answers of all steps. Step 10 was just answered, so
    // these checks also show that its choice was cleared for step 11.
    EXPECT_FALSE(SelectChar::isAnswered) << "no answer was chosen by looking";
    EXPECT_FALSE(SelectChar::newSelection) << "no answer was chosen by looking";
    EXPECT_EQ(PlaysOf(Level().a_wrongAnswer->name, before), 0u);
    EXPECT_EQ(PlaysOf(Level().a_rightAnswer->name, before), 0u);

    // The gaze has to leave first, because the right answer of this step may stand exactly where
    // the head was resting.
    child.LookAway();
    world->Play(2, kFrame);
    engine::Object* nextRight = vr_test::LessonByGaze::Target(*Level().m_CharObjs[11]);
    ASSERT_NE(nextRight, nullptr);
    child.Dwell(*nextRight);
    EXPECT_EQ(PlaysOf(Level().a_rightAnswer->name, before), 1u) << "a new look at the shown answer answers";
}

} // namespace
