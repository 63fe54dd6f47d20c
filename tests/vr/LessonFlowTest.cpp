/*
 * Walks whole lessons by gaze on simulated time and checks which step is shown, what is heard and
 * when the menu returns. LessonFixture prepares the level controller and its Start, Next and Prev
 * targets; a test appends its steps, plays a frame so that they are hidden, and then works the
 * buttons through Choose. QuestionFixture builds on that with a question step and a step to follow
 * it, starts the lesson and hands over while the question is being spoken. The waits are derived
 * from the clip lengths in vr_test, so the order of sounds decides what each check sees.
 */
#include "VrWorld.h"
#include "ar/TryAgainCue.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RatioFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/XRManagement.h"
#include "vr/AnswerBtns.h"
#include "vr/GazePointer.h"
#include "vr/LearningChar.h"
#include "vr/LevelManager.h"
#include "vr/NextCtrl.h"
#include "vr/PrevCtrl.h"
#include "vr/StartBtnCtrl.h"
#include "vr/WrongRight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using vr_test::VrWorld;

struct LessonFixture : ::testing::Test
{
    // Owns everything the pointers below refer to; nothing here deletes those objects.
    VrWorld vr;
    LevelManager* level { nullptr };
    engine::Object* start { nullptr };
    engine::Object* next { nullptr };
    engine::Object* prev { nullptr };

    void SetUp() override
    {
        level = &vr.Level();
        // The clips have different names so that a test can tell which one was played: the first
        // step is expected to use sparkle0.
        level->a_sparklings = { VrWorld::Clip("sparkle0", vr_test::kSparkleSeconds),
                                VrWorld::Clip("sparkle1", vr_test::kSparkleSeconds),
                                VrWorld::Clip("sparkle2", vr_test::kSparkleSeconds) };
        start = &vr.Target("Start", { 0, -1, 2 });
        start->AddComponent<StartBtnCtrl>();
        // The controller needs this reference to hide Start once the lesson begins. Next and Prev
        // are not handed to it here.
        level->m_StartObj = start->SelfRef();
        next = &vr.Target("Next", { 1, -1, 2 });
        next->AddComponent<NextCtrl>();
        prev = &vr.Target("Prev", { -1, -1, 2 });
        prev->AddComponent<PrevCtrl>();
    }

    // A LearningChar step with its pose, title object and title picture.
    LearningChar& Learning(const std::string& name, engine::Vector3 position)
    {
        engine::Object& step = vr.Step(name, position);
        step.AddComponent<engine::AudioSource>();
        auto& character = step.AddComponent<LearningChar>();
        character.tPose = step.CreateChild("Pose").SelfRef();
        engine::Object& title = step.CreateChild("Title");
        title.AddComponent<engine::SpriteRenderer>();
        character.title = title.SelfRef();
        // The order of the calls is the order of the lesson: the first step added has index 0, the
        // number that g_Idx and CharSelect use.
        level->m_CharObjs.push_back(step.SelfRef());
        return character;
    }
    // Looks at the object for a whole dwell (1 s and a frame), then away.
    void Choose(const engine::Object& object)
    {
        vr.LookAt(object);
        // The dwell takes 1 s; the extra 0.05 s keeps rounding of the frame lengths from leaving
        // it just short.
        vr.World().PlaySeconds(1.05);
        vr.LookAway();
        // This frame lets the pointer see the gaze leave. Without it, choosing the same button
        // twice in a row, as the tests do with Next, would be one long gaze and a single click.
        vr.World().Play(1);
    }
    std::vector<bool> ShownSteps() const
    {
        std::vector<bool> shown;
        for (const auto& step : level->m_CharObjs)
        {
            // The step's own switch, whatever the state of its parents.
            shown.push_back(step->IsActiveSelf());
        }
        return shown;
    }
    bool InMenu() { return vr.GetRuntime().ActiveScene()->Name() == SceneNames::kMain; }
};

TEST_F(LessonFixture, StartNextAndPreviousWalkTheStepsAndTheLastNextCompletes)
{
    Learning("Father", { 0, 0, 3 });
    Learning("Mother", { 0, 0, 3 });
    Learning("Brother", { 0, 0, 3 });
    // The steps are hidden by the first frame, so all of them have to be added before it.
    vr.World().Play(1);
    EXPECT_THAT(ShownSteps(), ElementsAre(false, false, false)) << "hidden when the scene starts";
    Choose(*prev);
    EXPECT_EQ(level->g_Idx, 0) << "previous before the start does nothing";
    EXPECT_THAT(ShownSteps(), ElementsAre(false, false, false));

    Choose(*start);
    EXPECT_FALSE(start->IsActiveSelf());
    EXPECT_THAT(ShownSteps(), ElementsAre(true, false, false));
    Choose(*prev);
    EXPECT_EQ(level->g_Idx, 0) << "previous at step 0 stays there";
    EXPECT_THAT(ShownSteps(), ElementsAre(true, false, false));
    Choose(*next);
    EXPECT_THAT(ShownSteps(), ElementsAre(false, true, false));
    Choose(*next);
    EXPECT_THAT(ShownSteps(), ElementsAre(false, false, true));
    Choose(*prev);
    EXPECT_THAT(ShownSteps(), ElementsAre(false, true, false));
    // Arriving at the last step does not complete the lesson; only another Next from there does.
    Choose(*next);
    EXPECT_FALSE(InMenu());
    Choose(*next);
    EXPECT_EQ(level->g_Idx, 2) << "the index stays on the last step";
    EXPECT_THAT(ShownSteps(), ElementsAre(false, false, true));
    EXPECT_TRUE(LessonLanguageManager::INSTANCE().AudioLesson().empty()) << "completion empties the content";
    // The 3 s run from the click, which came shortly before Choose returned, so 3.1 s is past the
    // end.
    vr.World().PlaySeconds(3.1);
    EXPECT_TRUE(InMenu()) << "the menu 3 s after completion";
}

TEST_F(LessonFixture, LearningCharSpeaksItsNameAfterSparkleAndPoseAndAgainOnEachGazeThreeTimesInAll)
{
    LearningChar& father = Learning("Father", { 0, 0, 3 });
    vr.World().Play(1);
    Choose(*start);
    EXPECT_THAT(vr.Played(), Contains("sparkle0"));
    // The click came 1 s into Choose, which then ran for about 0.05 s and a frame. With 0.85 s
    // more, a little over 0.9 s has passed since the step was shown; the next 0.15 s crosses the
    // full second.
    vr.World().PlaySeconds(0.85);
    EXPECT_FALSE(father.tPose->IsActiveSelf()) << "the pose comes a second after the showing";
    vr.World().PlaySeconds(0.15);
    EXPECT_TRUE(father.tPose->IsActiveSelf());
    EXPECT_TRUE(vr.IsSounding("01")) << "the name follows the pose";
    EXPECT_TRUE(father.title->IsActiveSelf());
    vr.World().PlaySeconds(vr_test::kWordSeconds + 0.1);
    // Four gazes for two remaining repeats: the last two have to stay silent, which shows the
    // limit of three.
    for (int gaze = 0; gaze < 4; ++gaze)
    {
        vr.LookAt(father.GetObject());
        vr.World().Play(1);
        // The gaze is held for a whole word, so one speaking is over before the next gaze begins.
        vr.World().PlaySeconds(vr_test::kWordSeconds + 0.1);
        vr.LookAway();
        vr.World().Play(1);
    }
    int names = 0;
    for (const auto& played : vr.Played())
    {
        // Played() holds the whole history of the test, so the name spoken after the pose is
        // counted along with the repeats.
        names += played == "01" ? 1 : 0;
    }
    EXPECT_EQ(names, 3) << "once after the pose, then twice more by gaze";
}

TEST_F(LessonFixture, WordPictureKeepsTheTexturesAspectAndReplacesTheTitle)
{
    engine::Object& wordObject = vr.Rig().CreateChild("Word");
    // 100 x 40 is a ratio of 2.5, unlike the texture's 1.5, so the checks below cannot pass on the
    // starting size.
    wordObject.AddComponent<engine::RectTransform>().SetSizeDelta({ 100, 40 });
    auto& fitter = wordObject.AddComponent<engine::RatioFitter>();
    auto& word = wordObject.AddComponent<engine::Image>();
    // Has to be set before the second controller is made, since that is when it is looked up.
    vr.Pointer().textImage = word.SelfRef<engine::Image>();
    // A second controller: it finds the pointer's word picture, then removes itself.
    vr.GetRuntime().CreateObject("Other").AddComponent<LevelManager>();
    LearningChar& father = Learning("Father", { 0, 0, 3 });
    vr.World().Play(1);
    EXPECT_EQ(vr.GetRuntime().FindObject("Other"), nullptr) << "a second controller destroys its own object";

    // Called directly, without Start or a dwell, so the checks below see only what showing a step
    // does.
    level->CharSelect(0);
    EXPECT_FLOAT_EQ(fitter.Ratio(), 1.5f) << "300 x 200";
    // The height of 40 times the ratio of 1.5 gives a width of 60.
    EXPECT_FLOAT_EQ(wordObject.GetComponent<engine::RectTransform>()->SizeDelta().x, 60);
    EXPECT_TRUE(wordObject.IsActiveSelf());
    EXPECT_EQ(word.GetSprite().texture, LessonLanguageManager::INSTANCE().TextLesson()[0].texture);
    ASSERT_TRUE(father.textImage);
    EXPECT_FALSE(father.textImage->IsEnabled()) << "the pointer shows the word instead of the title";
}

TEST_F(LessonFixture, CharSelectOutsideTheStepsHidesThemAll)
{
    Learning("Father", { 0, 0, 3 });
    Learning("Mother", { 0, 0, 3 });
    vr.World().Play(1);
    // Step 1 is selected first so that there is something to hide. With two steps the valid
    // indexes are 0 and 1, and 7 matches neither.
    level->CharSelect(1);
    level->CharSelect(7);
    EXPECT_THAT(ShownSteps(), ElementsAre(false, false));
}

TEST_F(LessonFixture, HoldingEscapeReturnsToTheMenuWithTheContentUnloaded)
{
    Learning("Father", { 0, 0, 3 });
    vr.World().Play(1);
    Choose(*start);
    // Makes sure that there is content to lose; otherwise the check for emptiness at the end would
    // prove nothing.
    ASSERT_FALSE(LessonLanguageManager::INSTANCE().AudioLesson().empty());
    // No KeyUp is queued, so the key stays down for both frames.
    vr.World().Input().Queue({ .kind = engine::InputEvent::Kind::KeyDown, .key = engine::Key::Escape });
    vr.World().Play(2);
    EXPECT_TRUE(InMenu());
    EXPECT_TRUE(GB::isThemeSelect);
    EXPECT_TRUE(LessonLanguageManager::INSTANCE().AudioLesson().empty());
}

TEST_F(LessonFixture, ViewerCloseButtonLeavesOnlyOnceXrHasInitialised)
{
    Learning("Father", { 0, 0, 3 });
    vr.World().Play(1);
    // XR has to be up before the button is pressed: the same press is ignored without it, as the
    // last test shows.
    ASSERT_TRUE(level->_isVrModeEnabled());
    vr.World().Input().Queue(
        { .kind = engine::InputEvent::Kind::ViewerButtonDown, .button = engine::ViewerButton::Close });
    vr.World().Play(2);
    EXPECT_TRUE(InMenu());
}

TEST(LevelManagerInstance, MadeOnDemandWithTheLoggedError)
{
    VrWorld vr;
    // Uses a bare world, because LessonFixture's SetUp already asks for a controller and this test
    // needs there to be none.
    ASSERT_EQ(LevelManager::Registered(), nullptr);
    LevelManager& made = LevelManager::Instance();
    EXPECT_TRUE(vr.World().Log().Contains(engine::Severity::Error, "Creating GameManger"));
    // The second call has to return the controller just made and not another one.
    EXPECT_EQ(&LevelManager::Instance(), &made);
}

// --- WrongRight --------------------------------------------------------------------------------

struct QuestionFixture : LessonFixture
{
    WrongRight* question { nullptr };
    engine::Object* right { nullptr };
    engine::Object* wrong { nullptr };

    void SetUp() override
    {
        // Has to run first: the level and the Start button used below are set there.
        LessonFixture::SetUp();
        engine::Object& step = vr.Step("Question", { 0, 2, 3 });
        question = &step.AddComponent<WrongRight>();
        question->m_QuestionObj = step.CreateChild("Picture").SelfRef();
        question->m_SucessObj = step.CreateChild("WellDone").SelfRef();
        question->m_Title = step.CreateChild("Title").SelfRef();
        engine::Object& buttons = step.CreateChild("Buttons");
        question->m_btnObjs = buttons.SelfRef();
        right = &AnswerButton(buttons, "Yes", { -1, 0, 3 }, true);
        wrong = &AnswerButton(buttons, "No", { 1, 0, 3 }, false);
        // The question becomes step 0 and the learning step after it step 1, so that a right
        // answer has somewhere to go.
        level->m_CharObjs.push_back(step.SelfRef());
        Learning("Next step", { 0, 0, 3 });
        vr.World().Play(1);
        Choose(*start);
        // The sparkle is over: the question is being spoken.
        vr.World().PlaySeconds(vr_test::kSparkleSeconds);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // question that is not sounding.
        ASSERT_TRUE(vr.IsSounding("01"));
    }
    static engine::Object& AnswerButton(engine::Object& parent, const std::string& name,
                                        engine::Vector3 place, bool correct)
    {
        engine::Object& button = parent.CreateChild(name);
        // Relative to the buttons' parent, not to the world.
        button.SetLocalPosition(place);
        // The gaze finds objects by their colliders, so a button without one could not be
        // answered.
        button.AddComponent<engine::BoxCollider>().SetSize({ 0.5f, 0.5f, 0.1f });
        button.AddComponent<AnswerBtns>().isCorrect = correct;
        return button;
    }
    int Count(const std::string& clip) const
    {
        int count = 0;
        for (const auto& played : vr.Played())
        {
            // Counts starts over the whole test, including the question's first speaking during
            // SetUp.
            count += played == clip ? 1 : 0;
        }
        return count;
    }
};

TEST_F(QuestionFixture, WrongAnswerDuringTheQuestionIsDroppedWhenTheGazeLeavesFirst)
{
    Choose(*wrong);
    ASSERT_TRUE(vr.IsSounding("01")) << "still within the question";
    // A whole word from here is well past the end of the question, when a pending answer would
    // have been voiced.
    vr.World().PlaySeconds(vr_test::kWordSeconds);
    EXPECT_EQ(Count("fail"), 0) << "looked away before its sound could start";
    EXPECT_EQ(level->g_Idx, 0);
}

TEST_F(QuestionFixture, WrongAnswerHeldUntilTheQuestionEndsIsVoicedAndTheStepWaits)
{
    vr.LookAt(*wrong);
    // The question has already begun, so one word's length covers both the rest of it and the
    // start of the answer's sound.
    vr.World().PlaySeconds(vr_test::kWordSeconds);
    EXPECT_EQ(Count("fail"), 1) << "voiced once the question has ended";
    vr.LookAway();
    vr.World().PlaySeconds(1);
    EXPECT_EQ(level->g_Idx, 0) << "another try";
    EXPECT_TRUE(question->GetObject().IsActiveSelf());
}

TEST_F(QuestionFixture, AVoicedWrongAnswerShakesAndGreysItsButtonThenPutsItBack)
{
    // The fixture has no such cue of its own, so it is added here, before the wrong answer is
    // given.
    question->GetObject().GetScene().CreateObject("Cheers").AddComponent<TryAgainCue>();
    auto& face = wrong->CreateChild("Face").AddComponent<engine::Image>(engine::Color::White());
    const engine::Vector3 rest = wrong->LocalTransform().localPosition;
    vr.LookAt(*wrong);
    float furthest = 0;
    bool greyed = false;
    // Stops on the frame in which the sound starts, so that the sampling below begins with it. The
    // limit of 240 frames turns a sound that never comes into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 60 * 4 && Count("fail") == 0; ++frame)
    {
        vr.World().Play(1);
    }
    ASSERT_EQ(Count("fail"), 1);
    for (int frame = 0; frame < 20; ++frame)
    {
        // Sampled on every frame and accumulated, because a shaking button passes through its
        // resting place and a single look could catch it there. White has a red value of 1, so
        // anything below 0.7 is a clear change.
        greyed |= face.GetColor().r < 0.7f;
        furthest = std::max(furthest, std::abs(wrong->LocalTransform().localPosition.x - rest.x));
        vr.World().Play(1);
    }
    EXPECT_TRUE(greyed) << "the button turns grey while its sound plays";
    EXPECT_GT(furthest, 0.01f) << "and shakes";
    vr.LookAway();
    vr.World().PlaySeconds(1);
    // Compared exactly: the button has to return to its stored place, not merely near it, or
    // repeated wrong answers could make it drift.
    EXPECT_EQ(wrong->LocalTransform().localPosition.x, rest.x);
    EXPECT_EQ(face.GetColor(), engine::Color::White());
    EXPECT_EQ(level->g_Idx, 0) << "another try";
}

TEST_F(QuestionFixture, RightAnswerIsNeverCancelledAndItsSoundEndsTheStep)
{
    Choose(*right);
    EXPECT_TRUE(question->m_SucessObj->IsActiveSelf());
    EXPECT_FALSE(question->m_QuestionObj->IsActiveSelf());
    // Choose has already used a little over 1 s of the question, so this wait ends just after it.
    // By then the success sound has started but not finished, and the index is still 0.
    vr.World().PlaySeconds(vr_test::kWordSeconds - 1);
    EXPECT_EQ(Count("success"), 1) << "looking away does not drop the right answer";
    EXPECT_EQ(level->g_Idx, 0);
    vr.World().PlaySeconds(vr_test::kSuccessSeconds + 0.05);
    EXPECT_EQ(level->g_Idx, 1) << "the next step once the sound has ended";
    EXPECT_THAT(ShownSteps(), ElementsAre(false, true));
}

TEST_F(QuestionFixture, GazingAtTheQuestionRepeatsItOnlyWhenNothingSounds)
{
    vr.LookAt(question->GetObject());
    vr.World().PlaySeconds(0.6);
    // The one count is the speaking that began in SetUp; the gaze has added none.
    EXPECT_EQ(Count("01"), 1) << "the question is still being spoken";
    vr.LookAway();
    // Waits until the question is over, so that the next gaze meets silence and the count can rise
    // to 2.
    vr.World().PlaySeconds(vr_test::kWordSeconds);
    Choose(question->GetObject());
    EXPECT_EQ(Count("01"), 2);
}

TEST_F(LessonFixture, ViewerCloseButtonDoesNothingWhileXrIsNotUp)
{
    // The display has no stereo: the loader never becomes active.
    vr.GetRuntime().GetFacility<engine::XRManagement>()->SetStereoAvailable(false);
    Learning("Father", { 0, 0, 3 });
    // Two frames, one more than XR needs to come up in the test where it is available, so a
    // display that is merely slow is not mistaken for one without stereo.
    vr.World().Play(2);
    ASSERT_FALSE(level->_isVrModeEnabled());
    vr.World().Input().Queue(
        { .kind = engine::InputEvent::Kind::ViewerButtonDown, .button = engine::ViewerButton::Close });
    // The same two frames in which the close button reaches the menu when XR is up.
    vr.World().Play(2);
    EXPECT_FALSE(InMenu());
    EXPECT_FALSE(LessonLanguageManager::INSTANCE().AudioLesson().empty()) << "the lesson's content is kept";
}

} // namespace
