/*
 * Plays whole lesson scenes as the game builds them, from page picture to menu. LessonWorld
 * supplies the world, ShowPage puts a picture before the virtual camera and reports its target
 * found, and TouchAt queues a touch where an object appears on screen. Tests then let time pass
 * and look at the scene, the sounds, the log and the active scene's name. An exercise must be
 * loaded before its scene, since the pages take their words from it. Shoot saves pictures along
 * the way and plays a frame of its own.
 */
#include "../content/ContentTree.h"
#include "LessonWorld.h"
#include "ar/ARSwitch.h"
#include "ar/Celebration.h"
#include "ar/EModelDetector.h"
#include "ar/ParrotAnimationSelector.h"
#include "ar/PirateDadCtrl.h"
#include "ar/QuizzPage.h"
#include "ar/RightWrongEvent.h"
#include "ar/TouchController.h"
#include "ar/TutorialSceneManager.h"
#include "ar/UnlockLesson.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/InterfaceTexts.h"
#include "core/LessonCatalogue.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/HighlightEffect.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempFolder.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/ScriptedTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/Stereo.h"
#include "scenes/ARLessonScene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

using ar_test::kBook;

// LessonWorld brings the world and its loading helpers; Make builds a new world for each test
// after the globals have been reset.
struct LessonSceneTest : ::testing::Test, ar_test::LessonWorld
{
    void SetUp() override
    {
        GB::ResetForNewRun();
        Make();
    }
    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }
    engine::Runtime& Runtime() { return world->GetRuntime(); }
    // The next frame, drawn at 1280 x 720 into build-tests/screenshots/NAME.png; only this frame
    // is drawn, so that long waits stay quick.
    void Shoot(const std::string& name)
    {
        // Attaching the screenshot makes it the renderer for one frame, and clearing the renderer
        // afterwards ends the drawing. That frame moves the clock too, which counts where a test
        // measures time closely.
        auto shot = engine::testing::Screenshot::Attach(Runtime(), 1280, 720).Value();
        world->Play(1);
        EXPECT_TRUE(shot->SavePng(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, name)).IsOk());
        Runtime().SetRenderer(nullptr);
    }

    // Gives a reference, so that callers can chain without checking for null. It belongs to the
    // open scene and must not be kept across a load.
    engine::Object& Page(const std::string& name)
    {
        engine::Object* page = Runtime().FindObject(name);
        if (page == nullptr)
        {
            // Ends this test only.
            throw std::runtime_error("no page " + name);
        }
        return *page;
    }
    bool ContentShown(const std::string& page)
    {
        // Asks for activity in the hierarchy, so content under a switched-off page counts as
        // hidden as well.
        return Page(page).FindChild("Content")->IsActiveInHierarchy();
    }
    // The virtual camera's picture of a page, as the tracker would hand it on, and the page found
    // in it at the pose of a page filling the picture's middle.
    void ShowPage(const std::string& bookPage, const std::string& target)
    {
        engine::VirtualCamera& camera = *world->Camera();
        // Camera noise is turned off so that the picture is the same on every run.
        camera.SetCameraNoise(false);
        // A fatal check in a helper ends only the helper. The test goes on unless it asks
        // HasFatalFailure.
        ASSERT_TRUE(camera.ShowPage(bookPage).IsOk());
        auto frame = std::make_shared<engine::Texture>(camera.Render(0));
        world->ScriptedTargets()->ShowFrame(frame);
        // The target's name is given apart from the picture, so the find comes from the script and
        // not from recognising the picture. Pages found earlier stay found until Lose is called.
        world->ScriptedTargets()->Find(
            target, engine::ScriptedTracker::FrontalPose(480, 640, frame->width, frame->height));
        world->Play(2);
    }
    // Error lines gathered since the log was last cleared. Compared as a list, a failure prints
    // the messages themselves.
    std::vector<std::string> Errors()
    {
        std::vector<std::string> errors;
        for (const auto& line : world->Log().Lines())
        {
            if (line.severity == engine::Severity::Error)
            {
                errors.push_back(line.text);
            }
        }
        return errors;
    }
};

// Scenes are loaded one after another into the same world, and the log is not cleared in between,
// so the single check at the end covers the whole catalogue.
TEST_F(LessonSceneTest, EveryLessonOfTheCatalogueBuildsItsTwelvePagesFromItsDescription)
{
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        world->Load(code.ARSceneName());
        for (int page = 0; page < 12; ++page)
        {
            engine::Object* target = Runtime().FindObject(std::to_string(page));
            ASSERT_NE(target, nullptr) << code.ARSceneName() << " page " << page;
            EXPECT_NE(target->GetComponent<engine::ImageTarget>(), nullptr);
            engine::Object* content = target->FindChild("Content");
            ASSERT_NE(content, nullptr);
            EXPECT_FALSE(content->IsActiveSelf()) << "nothing shows before the page is found";
            auto* subject =
                content->GetComponentInChildren<engine::QuadRenderer>(engine::FindInactive::Include);
            ASSERT_NE(subject, nullptr);
        }
        EXPECT_NE(Runtime().FindFirstObjectOfType<UnlockLesson>(), nullptr) << code.ARSceneName();
        EXPECT_NE(Runtime().FindObject("ExitButton"), nullptr);
    }
    EXPECT_EQ(Errors(), std::vector<std::string> {}) << "every picture and description was found";
}

// Exercise 0 of Family belongs to scene AR110, whose last digit is that 0. Page 0 says clip "01",
// one above its number.
TEST_F(LessonSceneTest, AFoundPageShowsItsSubjectStandingOnThePageAndSaysItsWord)
{
    LoadExercise("Pirate", "Family", 0);
    world->Load("AR110");
    world->Audio().ClearPlays();
    ShowPage("Pirate/Family/0/0", "0");
    EXPECT_TRUE(ContentShown("0"));
    EXPECT_FALSE(ContentShown("1"));
    ASSERT_FALSE(world->Audio().Plays().empty());
    EXPECT_EQ(world->Audio().Plays().front().clipName, "01");
    // The subject stands above the page, between it and the camera, and faces the camera.
    engine::Object& subject = *Page("0").FindChild("Content")->FindChild("father");
    // Viewport coordinates run from 0 to 1 across the picture, so 0.5 is the middle, and a
    // positive z lies in front of the camera.
    const engine::Vector3 onScreen =
        engine::Camera::Main(Runtime())->WorldToViewportPoint(subject.WorldPosition());
    EXPECT_NEAR(onScreen.x, 0.5f, 0.1f);
    EXPECT_NEAR(onScreen.y, 0.5f, 0.2f);
    EXPECT_GT(onScreen.z, 0.0f);
    Shoot("ar-lesson-page");
    world->ScriptedTargets()->Lose("0");
    world->Play(1);
    EXPECT_FALSE(ContentShown("0"));
}

TEST_F(LessonSceneTest, InStereoBothEyesSeeTheContentOnThePage)
{
    // Set before the scene is loaded, so that ARSwitch starts in stereo.
    GB::isVRMode = true;
    LoadExercise("Pirate", "Family", 0);
    world->Load("AR110");
    ShowPage("Pirate/Family/0/1", "1");
    EXPECT_EQ(Runtime().FindFirstObjectOfType<ARSwitch>()->_state, ARSwitch::state::STEREO);
    EXPECT_TRUE(Runtime().GetFacility<engine::Stereo>()->IsEnabled());
    EXPECT_TRUE(ContentShown("1"));
    Shoot("ar-lesson-stereo");
}

TEST_F(LessonSceneTest, FindingTheLastPageRecordsNothingWithoutAnAccountAndReturnsToTheMenu)
{
    LoadExercise("Pirate", "Family", 0);
    world->Load("AR110");
    ShowPage("Pirate/Family/0/10", "10");
    EXPECT_FALSE(world->Log().Contains("completed"));
    ShowPage("Pirate/Family/0/11", "11");
    EXPECT_TRUE(world->Log().Contains("completed"));
    // Just past the return time, so the menu must be open by then.
    world->PlaySeconds(UnlockLesson::kReturnSeconds + 0.1);
    EXPECT_EQ(Runtime().Scenes().ActiveSceneName(), "03-Main");
}

// A touch on the screen where `object` is seen, pressed and released.
void TouchAt(engine::testing::TestWorld& world, const engine::Object& object)
{
    // Works out the screen position once, at the time of the call, so the object should be in its
    // final place and in view. The touch is only queued: the caller has to play frames before it
    // takes effect.
    engine::Vector3 screen =
        engine::Camera::Main(world.GetRuntime())->WorldToScreenPoint(object.WorldPosition());
    world.Input().Queue({ .kind = engine::InputEvent::Kind::TouchDown, .position = { screen.x, screen.y } });
    world.Input().Queue(1, { .kind = engine::InputEvent::Kind::TouchUp, .position = { screen.x, screen.y } });
}

// The index 5 is the page number plus two. The wrong answer is tried first, to show that it leaves
// the question open for the right one.
TEST_F(LessonSceneTest, AQuizPageAnswersAWrongTouchThenARightOneWithFireworks)
{
    LoadExercise("Pirate", "Family", 0);
    world->Load("AR110");
    ShowPage("Pirate/Family/0/3", "3");
    auto* quiz = Page("3").GetComponent<QuizzPage>();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->m_index, 5);
    EXPECT_TRUE(quiz->bStart);
    Shoot("ar-lesson-quiz");
    // The places hold the answers in shuffled order: touch the one that is not the sister.
    const int right = quiz->stName_List[0] == "sister" ? 0 : 1;
    engine::Object& wrongButton =
        *Page("3").FindChild("Place" + std::to_string(1 - right) + "/Button" + std::to_string(1 - right));
    engine::Object& rightButton =
        *Page("3").FindChild("Place" + std::to_string(right) + "/Button" + std::to_string(right));
    // The page has said its words.
    world->PlaySeconds(4);
    world->Audio().ClearPlays();
    TouchAt(*world, wrongButton);
    world->PlaySeconds(1);
    EXPECT_EQ(TouchController::Instance()->activeBtn.Get(), &wrongButton)
        << quiz->stName_List[0] << "," << quiz->stName_List[1];
    EXPECT_FALSE(quiz->bSuccess);
    ASSERT_FALSE(world->Audio().Plays().empty());
    // One second is long enough for the judging and short enough that the "try_again" voice, which
    // follows the tone, has not become the last clip yet.
    EXPECT_EQ(world->Audio().Plays().back().clipName, "fail");
    TouchAt(*world, rightButton);
    world->PlaySeconds(1);
    EXPECT_TRUE(quiz->bSuccess);
    EXPECT_EQ(world->Audio().Plays().back().clipName, "success");
    EXPECT_TRUE(Page("3").FindChild("Fireworks")->IsActiveInHierarchy());
    Shoot("ar-lesson-fireworks");
}

// The tag names the language in failure messages and in the screenshots' file names. French stands
// last, and the celebration test relies on it when it leaves its round early.
constexpr std::pair<LanguageType, const char*> kInterfaceLanguages[] = { { LanguageType::English, "en" },
                                                                         { LanguageType::Espanol, "es" },
                                                                         { LanguageType::French, "fr" } };

std::string LabelText(engine::Object& object)
{
    return object.GetComponent<engine::Label>()->Text();
}

// A wrong touch is answered where the child looks: the picture touched shakes and turns grey, a
// banner says "try again" in the child's language and a voice says it after the fail sound; the
// question stays open and the right answer still wins.
TEST_F(LessonSceneTest, AWrongAnswerShakesAndGreysThePictureAndSaysTryAgainInTheChildsLanguage)
{
    for (const auto& [language, tag] : kInterfaceLanguages)
    {
        SCOPED_TRACE(tag);
        // Set before loading, so that the scene is built with this language's texts.
        GB::G_Lang = language;
        LoadExercise("Pirate", "Family", 0);
        world->Load("AR110");
        ShowPage("Pirate/Family/0/3", "3");
        auto* quiz = Page("3").GetComponent<QuizzPage>();
        ASSERT_NE(quiz, nullptr);
        const int wrong = quiz->stName_List[0] == "sister" ? 1 : 0;
        ASSERT_NE(quiz->AnswerAt(wrong), nullptr);
        engine::Object& wrongAnswer = *quiz->AnswerAt(wrong);
        ASSERT_NE(wrongAnswer.Name(), "sister");
        // Read while the picture is still at rest; it is the point the shaking is measured from
        // and has to end at.
        const engine::Vector3 rest = wrongAnswer.LocalTransform().localPosition;
        engine::Object& banner = *Runtime().FindObject("Canvas")->FindChild("TryAgainCtrl/TryAgain");
        // Lets the page finish speaking, so that the list checked below holds only the answer's
        // own sounds.
        world->PlaySeconds(4);
        world->Audio().ClearPlays();
        EXPECT_FALSE(banner.IsActiveInHierarchy());

        TouchAt(*world,
                *Page("3").FindChild("Place" + std::to_string(wrong) + "/Button" + std::to_string(wrong)));
        // Waits for the banner itself instead of a fixed time, so the grey colour and the shaking
        // are looked at from the moment of judging.
        ASSERT_TRUE(world->PlayUntil([&] { return banner.IsActiveInHierarchy(); }, 60))
            << "shown with the judging";
        EXPECT_EQ(LabelText(*banner.FindChild("Text")), InterfaceTexts::Lookup(language, "lesson_try_again"));
        auto* picture = wrongAnswer.GetComponentInChildren<engine::QuadRenderer>();
        EXPECT_LT(picture->GetColor().r, 0.7f) << "greyed";
        // Takes the largest distance over 20 frames, because a shaking picture passes through its
        // resting place and a single look could catch it there.
        float furthest = 0;
        for (int frame = 0; frame < 20; ++frame)
        {
            world->Play(1);
            furthest = std::max(furthest, std::abs(wrongAnswer.LocalTransform().localPosition.x - rest.x));
        }
        EXPECT_GT(furthest, 0.01f) << "it shakes";
        Shoot("ar-try-again-" + std::string(tag));
        world->PlaySeconds(1.5);
        // Compared exactly: the place has to be restored, since a position left slightly off would
        // add up over several wrong answers.
        EXPECT_EQ(wrongAnswer.LocalTransform().localPosition.x, rest.x) << "back in its place";
        EXPECT_EQ(picture->GetColor().r, 1.0f) << "its colours back";
        EXPECT_FALSE(banner.IsActiveInHierarchy());
        std::vector<std::string> heard;
        for (const auto& play : world->Audio().Plays())
        {
            heard.push_back(play.clipName);
        }
        // Comparing the whole list checks the order, and also that nothing was played twice.
        EXPECT_EQ(heard, (std::vector<std::string> { "fail", "try_again" }))
            << "the tone, then the friendly voice";
        EXPECT_FALSE(quiz->bSuccess);
        TouchAt(*world, *Page("3").FindChild("Place" + std::to_string(1 - wrong) + "/Button" +
                                             std::to_string(1 - wrong)));
        world->PlaySeconds(1);
        EXPECT_TRUE(quiz->bSuccess);
        EXPECT_FALSE(banner.IsActiveInHierarchy()) << "a right answer is not told to try again";
    }
}

// The last page ends the lesson with a celebration in the child's language that fills the pause
// before the menu; a tap ends it sooner.
TEST_F(LessonSceneTest, TheLessonsEndCelebratesWithStarsConfettiAndAWellDoneInTheChildsLanguage)
{
    for (const auto& [language, tag] : kInterfaceLanguages)
    {
        SCOPED_TRACE(tag);
        GB::G_Lang = language;
        LoadExercise("Pirate", "Family", 0);
        world->Load("AR110");
        // The layer is looked up anew after each load, since the objects of the last round went
        // with their scene.
        engine::Object& layer = *Runtime().FindObject("Canvas")->FindChild("CelebrationCtrl/Celebration");
        EXPECT_FALSE(layer.IsActiveInHierarchy());
        world->Audio().ClearPlays();
        ShowPage("Pirate/Family/0/11", "11");
        ASSERT_TRUE(world->Log().Contains("completed"));
        EXPECT_TRUE(layer.IsActiveInHierarchy());
        EXPECT_EQ(LabelText(*layer.FindChild("Card/WellDone")),
                  InterfaceTexts::Lookup(language, "lesson_well_done"));
        // Taken right after the start, to be compared with the height 1.2 s later. Up is positive
        // here, so falling lowers y.
        const engine::Vector2 confettiStart =
            layer.FindChild("Confetti0")->GetComponent<engine::RectTransform>()->AnchoredPosition();
        world->PlaySeconds(1.2);
        EXPECT_LT(layer.FindChild("Confetti0")->GetComponent<engine::RectTransform>()->AnchoredPosition().y,
                  confettiStart.y - 100)
            << "the confetti falls";
        // The stars grow in, and a scale of 1 means that this one has reached its full size.
        EXPECT_NEAR(layer.FindChild("Card/Star2")->LocalTransform().localScale.x, 1.0f, 0.01f)
            << "every star in";
        bool spoken = false;
        for (const auto& play : world->Audio().Plays())
        {
            // Searches the whole list, so the voice may come before or after other sounds.
            spoken |= play.clipName == "well_done";
        }
        EXPECT_TRUE(spoken);
        Shoot("ar-celebration-" + std::string(tag));
        EXPECT_EQ(Runtime().Scenes().ActiveSceneName(), "AR110");
        // The French round ends the celebration with a mouse click at the middle of the 1280 x 720
        // picture, while the other two wait it out. As the last round it can skip the rest.
        if (language == LanguageType::French)
        {
            world->Input().Queue({ .kind = engine::InputEvent::Kind::MouseDown, .position = { 640, 360 } });
            world->Input().Queue(1, { .kind = engine::InputEvent::Kind::MouseUp, .position = { 640, 360 } });
            world->Play(3);
            EXPECT_EQ(Runtime().Scenes().ActiveSceneName(), "03-Main") << "a click ends it";
            continue;
        }
        // Takes off the 1.2 s already played and stops 0.3 s early. That margin also covers the
        // frames played by ShowPage and Shoot; the next 0.4 s go past the end.
        world->PlaySeconds(Celebration::kSeconds - 1.2 - 0.3);
        EXPECT_EQ(Runtime().Scenes().ActiveSceneName(), "AR110");
        world->PlaySeconds(0.4);
        EXPECT_EQ(Runtime().Scenes().ActiveSceneName(), "03-Main");
    }
}

// The first lesson of each theme teaches how to play: the tutorial walks the child through its
// quiz page, and the child's right answer, not a wrong one, brings "well done".
struct TutorialLesson
{
    const char* scene;
    const char* theme;
    const char* chapter;
    // The names of the two answers on page 3, used both as object names and as entries in the
    // quiz's list of names.
    const char* right;
    const char* wrong;
};

// Lets GoogleTest name the lesson in a failure; the fields are pointers, which would otherwise be
// printed as addresses or bytes.
void PrintTo(const TutorialLesson& lesson, std::ostream* out)
{
    *out << lesson.scene;
}

class LessonTutorialTest : public LessonSceneTest, public ::testing::WithParamInterface<TutorialLesson>
{
protected:
    // Which tutorial steps show, as a string of 0 and 1 (step 1 first), then the hand.
    std::string Steps()
    {
        auto* tutorial = Runtime().FindFirstObjectOfType<TutorialSceneManager>();
        if (tutorial == nullptr)
        {
            // A text no expected value matches, so a scene without a tutorial fails with a clear
            // message.
            return "no tutorial";
        }
        std::string shown;
        for (int step = 0; step < 5; ++step)
        {
            // Relies on the enum's first five values running from 0 to 4 in the order of the
            // steps.
            engine::Object* overlay =
                tutorial->StepObject(static_cast<TutorialSceneManager::Tutorial>(step)).Get();
            shown += overlay != nullptr && overlay->IsActiveInHierarchy() ? '1' : '0';
        }
        engine::Object* hand = tutorial->_hand.Get();
        return shown + (hand != nullptr && hand->IsActiveInHierarchy() ? " hand" : " -");
    }
    // Whether the hand's picture covers the foot of that answer as the screen shows it.
    bool HandOn(const std::string& answer)
    {
        auto* tutorial = Runtime().FindFirstObjectOfType<TutorialSceneManager>();
        engine::Object* hand = tutorial != nullptr ? tutorial->_hand.Get() : nullptr;
        auto* place = hand != nullptr ? hand->GetComponent<engine::RectTransform>() : nullptr;
        if (place == nullptr)
        {
            // Recorded as a failure as well as returned false, because a caller that expects false
            // would otherwise pass without any hand.
            ADD_FAILURE() << "no hand";
            return false;
        }
        // Both the hand's rectangle and the answer's foot are in screen coordinates; the edges
        // count as covered.
        const engine::Rect covered = place->ScreenRect();
        const engine::Vector3 foot =
            engine::Camera::Main(Runtime())->WorldToScreenPoint(Page("3").FindChild(answer)->WorldPosition());
        return foot.x >= covered.x && foot.x <= covered.x + covered.width && foot.y >= covered.y &&
               foot.y <= covered.y + covered.height;
    }
    // The button of the place that holds, or does not hold, the right answer.
    engine::Object& Button(bool right)
    {
        auto* quiz = Page("3").GetComponent<QuizzPage>();
        // The places are shuffled, so the button is found through the list. With "aunt" first and
        // "sister" right, the first comparison is false: Button(true) gives place 1 and
        // Button(false) place 0.
        int place = (quiz->stName_List[0] == GetParam().right) == right ? 0 : 1;
        std::string digit = std::to_string(place);
        return *Page("3").FindChild("Place" + digit + "/Button" + digit);
    }
    // Leads the tutorial to its third step: step 1 before a page is found, step 2 at page 0, then
    // page 3 with the quiz. Page 0 is lost first, so that the quiz page is alone in view.
    void Open()
    {
        const TutorialLesson& lesson = GetParam();
        std::string folder = std::string(lesson.theme) + "/" + lesson.chapter + "/0/";
        LoadExercise(lesson.theme, lesson.chapter, 0);
        world->Load(lesson.scene);
        ASSERT_EQ(Steps(), "10000 -");
        ShowPage(folder + "0", "0");
        ASSERT_EQ(Steps(), "01000 -");
        world->ScriptedTargets()->Lose("0");
        world->PlaySeconds(1);
        ShowPage(folder + "3", "3");
    }
};

// Counted from the quiz page: step 3 shows for 2 s, the hand for the next 2 s, then step 4 waits
// for an answer however long it takes. "Well done" follows the right answer and goes after 2 s.
TEST_P(LessonTutorialTest, TheQuizPageWalksThroughAnsweringAndOnlyARightAnswerSaysWellDone)
{
    Open();
    // Open uses fatal checks, which end only Open itself, so the test has to stop here on its own.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Steps(), "00100 -");
    world->PlaySeconds(2.1);
    EXPECT_EQ(Steps(), "00000 hand");
    EXPECT_TRUE(HandOn(GetParam().right)) << "the hand points at the right answer";
    EXPECT_FALSE(HandOn(GetParam().wrong));
    // Pictures are taken for one theme only. The checks are the same for the three.
    const bool firstLesson = std::string(GetParam().scene) == "AR110";
    if (firstLesson)
    {
        Shoot("ar-lesson-tutorial-hand");
    }
    world->PlaySeconds(2);
    EXPECT_EQ(Steps(), "00010 -") << "touch the right picture";
    auto* outline = Page("3").FindChild(GetParam().right)->GetComponent<engine::HighlightEffect>();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsHighlighted()) << "the right picture is outlined";
    if (firstLesson)
    {
        Shoot("ar-lesson-tutorial-touch");
    }

    TouchAt(*world, Button(false));
    world->PlaySeconds(1);
    EXPECT_FALSE(Page("3").GetComponent<QuizzPage>()->bSuccess);
    // Step 4 still shows a second after the wrong touch, so a child can try again with the same
    // help.
    EXPECT_EQ(Steps(), "00010 -") << "a wrong answer is not praised";
    TouchAt(*world, Button(true));
    // Long enough for the touch to be judged, and short enough that "well done" is still showing
    // at the next two checks.
    world->PlaySeconds(0.7);
    ASSERT_TRUE(Page("3").GetComponent<QuizzPage>()->bSuccess);
    EXPECT_EQ(Steps(), "00001 -");
    EXPECT_FALSE(outline->IsHighlighted());
    if (firstLesson)
    {
        Shoot("ar-lesson-tutorial-well-done");
    }
    world->PlaySeconds(1);
    EXPECT_EQ(Steps(), "00001 -");
    world->PlaySeconds(1);
    EXPECT_EQ(Steps(), "00000 -") << "well done goes 2 s after the answer";
}

// The answer comes 0.5 s into step 3, before the hand. The tutorial has to drop its remaining
// steps instead of letting them appear over or after "well done".
TEST_P(LessonTutorialTest, AnEarlyRightAnswerEndsTheTutorialForGood)
{
    Open();
    ASSERT_FALSE(HasFatalFailure());
    world->PlaySeconds(0.5);
    TouchAt(*world, Button(true));
    world->PlaySeconds(0.7);
    ASSERT_TRUE(Page("3").GetComponent<QuizzPage>()->bSuccess);
    EXPECT_EQ(Steps(), "00001 -");
    // Where the hand and "touch the right picture" would have come.
    world->PlaySeconds(1.5);
    EXPECT_EQ(Steps(), "00001 -");
    // Now 4.7 s since the quiz page, past the 4 s at which step 4 would have come.
    world->PlaySeconds(2);
    EXPECT_EQ(Steps(), "00000 -") << "well done has gone, and nothing came after it";
    // The page shown again later walks through nothing more.
    world->ScriptedTargets()->Lose("3");
    world->PlaySeconds(1);
    ShowPage(std::string(GetParam().theme) + "/" + GetParam().chapter + "/0/3", "3");
    world->PlaySeconds(3);
    EXPECT_EQ(Steps(), "00000 -");
}

// One lesson for each theme, named by its scene. The pictures' names must match the lesson's
// description, since buttons and outlines are looked up by them.
INSTANTIATE_TEST_SUITE_P(
    FirstLessons, LessonTutorialTest,
    ::testing::Values(TutorialLesson { "AR110", "Pirate", "Family", "sister", "aunt" },
                      TutorialLesson { "AR210", "Kingdom", "Family", "princess", "duchess" },
                      TutorialLesson { "AR310", "Animal", "Emotions", "scared", "calm" }),
    [](const auto& info) { return std::string(info.param.scene); });

// Exercise 2 belongs to AR112. The two buttons keep fixed places, so unlike on a choice page they
// are touched without looking up the order.
TEST_F(LessonSceneTest, AYesNoPageAsksAboutItsPictureAndSaysWellDoneToTheRightAnswer)
{
    LoadExercise("Pirate", "Family", 2);
    world->Load("AR112");
    ShowPage("Pirate/Family/2/3", "3");
    auto* question = Page("3").GetComponent<RightWrongEvent>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->m_index, 5);
    EXPECT_FALSE(question->correctAnswer) << "the aunt is not the sister: no is right";
    // "Asked" and "Answered" are two states of the same question, and only one of them shows at a
    // time.
    EXPECT_TRUE(Page("3").FindChild("Question/Asked")->IsActiveInHierarchy());
    EXPECT_FALSE(Page("3").FindChild("Question/Answered")->IsActiveInHierarchy());
    // Lets the page finish its words before the picture is taken and the first answer is touched.
    world->PlaySeconds(4);
    Shoot("ar-lesson-yes-no");
    TouchAt(*world, *Page("3").FindChild("Place0/Yes"));
    world->PlaySeconds(1);
    EXPECT_FALSE(question->bSuccess);
    TouchAt(*world, *Page("3").FindChild("Place1/No"));
    world->PlaySeconds(1);
    EXPECT_TRUE(question->bSuccess);
    EXPECT_TRUE(Page("3").FindChild("Question/Answered")->IsActiveInHierarchy());
    Shoot("ar-lesson-yes-no-answered");
}

TEST_F(LessonSceneTest, ThePirateLessonsCharactersStandBesideTheBookAndTheDadPosesAfterASecond)
{
    LoadExercise("Pirate", "Family", 0);
    world->Load("AR110");
    auto* dad = Runtime().FindFirstObjectOfType<PirateDadCtrl>();
    auto* parrot = Runtime().FindFirstObjectOfType<ParrotAnimationSelector>();
    ASSERT_NE(dad, nullptr);
    ASSERT_NE(parrot, nullptr);
    engine::Object* pose = dad->tPose.Get();
    ASSERT_NE(pose, nullptr);
    EXPECT_FALSE(pose->IsActiveInHierarchy());
    // A little over the second after which the pose appears; the check above showed it hidden
    // until then.
    world->PlaySeconds(1.1);
    EXPECT_TRUE(pose->IsActiveInHierarchy());
    const auto* dadPicture = pose->GetComponent<engine::Image>();
    const auto* parrotPicture = parrot->GetObject().GetComponent<engine::Image>();
    // Fatal, because the lines below follow these pointers to read the pictures' names.
    ASSERT_TRUE(dadPicture != nullptr && dadPicture->GetSprite().texture != nullptr);
    ASSERT_TRUE(parrotPicture != nullptr && parrotPicture->GetSprite().texture != nullptr);
    EXPECT_EQ(dadPicture->GetSprite().texture->name, "pirate");
    EXPECT_EQ(parrotPicture->GetSprite().texture->name, "parrot");
    EXPECT_TRUE(parrot->GetObject().IsActiveInHierarchy());
    ShowPage("Pirate/Family/0/0", "0");
    Shoot("ar-lesson-characters");
    // A kingdom lesson has neither.
    world->Load("AR210");
    // Includes inactive objects, so a character that was built but hidden would be found too and
    // fail the test.
    EXPECT_EQ(Runtime().FindFirstObjectOfType<PirateDadCtrl>(engine::FindInactive::Include), nullptr);
    EXPECT_EQ(Runtime().FindFirstObjectOfType<ParrotAnimationSelector>(engine::FindInactive::Include),
              nullptr);
}

TEST_F(LessonSceneTest, ACameraThatStopsMidLessonIsToldOverTheLesson)
{
    engine::testing::TempFolder cache("target-cache");
    engine::CameraTrackerSettings settings;
    // Frames are handed over in step with the game's frames, so counting Play calls tells when the
    // two run out.
    settings.delivery = engine::FrameDelivery::Lockstep;
    settings.cacheFolder = cache.Path();
    // Two frames of a bare table, then the camera is unplugged.
    engine::VirtualCamera table((kBook / "Book").string());
    table.ShowNothing();
    // The table is rendered once, and both entries share that picture.
    auto frames = std::vector<std::shared_ptr<const engine::Texture>>(
        2, std::make_shared<engine::Texture>(table.Render(0)));
    // Replaces the scripted tracker before the scene is loaded. The sequence ends after its two
    // frames, which stands for the camera being unplugged; the virtual camera passed beside it is
    // there to take over.
    world->Tracker().SetBackend(std::make_shared<engine::CameraTracker>(
        std::make_shared<engine::FrameSequence>(frames, "unplugged"),
        Runtime().GetFacilityShared<engine::VirtualCamera>(), settings));
    world->Load("AR110");
    engine::Object* canvas = Runtime().FindObject("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::Object* banner = canvas->FindChild("Notice");
    ASSERT_NE(banner, nullptr);
    // These two frames use up the sequence without reaching its end, so no notice may show yet.
    world->Play(2);
    EXPECT_FALSE(banner->IsActiveSelf()) << "nothing to tell yet";
    world->Play(3);
    ASSERT_TRUE(banner->IsActiveSelf());
    EXPECT_EQ(banner->FindChild("Text")->GetComponent<engine::Label>()->Text(),
              "The camera stopped. Showing the practice book instead.");
    Shoot("ar-lesson-camera-stopped");
    // 7 s in steps of half a second are 14 frames.
    world->PlaySeconds(7, 0.5f); // long frames: only the banner's seconds matter here
    EXPECT_FALSE(banner->IsActiveSelf()) << "the banner goes after a few seconds";
}

// A lesson code with no description must end in a logged error and not in a scene without a way
// out: the exit button is built all the same.
TEST_F(LessonSceneTest, ALessonWithoutADescriptionSaysSoAndStillLeadsBack)
{
    world->Scenes().Register("AR999", [](engine::Scene& scene) {
        ARLessonScene::Build(scene, std::string("999"), ARLessonScene::AddUnlockLesson);
    });
    world->Load("AR999");
    EXPECT_TRUE(
        world->Log().Contains(engine::Severity::Error, "Lesson 999 has no description (Lessons/999)"));
    EXPECT_NE(Runtime().FindObject("ExitButton"), nullptr);
}

} // namespace
