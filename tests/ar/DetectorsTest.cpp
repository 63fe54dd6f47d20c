/*
 * Drives page detectors with scripted target finds and losses, then checks what a page shows,
 * plays, logs and hands to the touch controller. The fixture fills a content tree, builds a world
 * over it and loads the lesson's words; a test opens scene AR110 with its own pages, calls Find
 * and Lose, and moves the clock with Wait. Find and Lose play one frame, so a check right after
 * them sees what that frame left. Some detectors take their number from the target's name, while
 * the scene-wired ones are given number and page by the test before DetectorWiring is added.
 */
#include "../content/ContentTree.h"
#include "QuizWorld.h"
#include "ar/ARSwitch.h"
#include "ar/DetectorWiring.h"
#include "ar/EModelDetector.h"
#include "ar/EQuestionDetector.h"
#include "ar/EYN_QuestionDetector.h"
#include "ar/ModelDetector.h"
#include "ar/PageDetection.h"
#include "ar/QuestionDetection.h"
#include "ar/TouchController.h"
#include "ar/UnlockLesson.h"
#include "content/AudioManager.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/ImageTarget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

using content_test::ContentTree;
using content_test::WorldOnTree;
using ::testing::ElementsAre;

// A lesson scene "AR110" of page targets over the Pirate Family words, with the page-audio
// player, the touch dispatcher and a completion object on the last page.
struct DetectorFixture : ::testing::Test
{
    // Declared before the world built over it, so it is destroyed after that world.
    ContentTree tree;
    // Empty until SetUp has filled the tree. World() dereferences it unchecked, so it may be used
    // only between SetUp and TearDown.
    std::optional<WorldOnTree> world;

    void SetUp() override
    {
        GB::ResetForNewRun();
        tree.Commons("English");
        tree.Exercise("Learning/English/Pirate/Family/0");
        world.emplace(tree);
        // Runs the loading to its end before a scene opens, because the clips and the lesson lists
        // checked later come from this exercise. The 0 matches the folder "Family/0" written
        // above.
        world->RunToEnd(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
    }
    void TearDown() override
    {
        // The world goes before the globals are reset, so its objects are torn down while this
        // test's values still stand.
        world.reset();
        GB::ResetForNewRun();
    }
    engine::testing::TestWorld& World() { return world->world; }

    // Opens the lesson scene; `build` adds the page objects.
    void Open(const std::function<void(engine::Scene&)>& build)
    {
        // The builder is registered under the scene's name and outlives this call, so it holds its
        // own copy of `build`. The audio object is created ahead of the pages that play through
        // it.
        World().Scenes().Register("AR110", [build](engine::Scene& scene) {
            engine::Object& audio = scene.CreateObject("AudioManager");
            audio.AddComponent<engine::AudioSource>();
            audio.AddComponent<AudioManager>();
            build(scene);
        });
        World().Load("AR110");
        // Sounds started by loading would otherwise stand first in the list that the tests compare
        // whole.
        World().Audio().ClearPlays();
    }
    // Clip names in the order they were played since the last ClearPlays, repeats included.
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const engine::AudioPlay& play : World().Audio().Plays())
        {
            names.push_back(play.clipName);
        }
        return names;
    }
    void Find(const std::string& name)
    {
        World().ScriptedTargets()->Find(name);
        World().Play(1);
    }
    void Lose(const std::string& name)
    {
        World().ScriptedTargets()->Lose(name);
        World().Play(1);
    }
    // Plays until the clock has moved on by `seconds`, in steps of a tenth.
    void Wait(double seconds) { World().PlaySeconds(seconds, 0.1f); }
    // Null when no page holds the touches. Instance() is dereferenced unchecked, so a scene with a
    // touch controller has to be open.
    engine::Object* ActivePage() { return TouchController::Instance()->activePage.Get(); }
};

// A choice page as the lesson scenes lay one out, found and lost through the target of its name.
ar_test::QuizPage ChoicePage(engine::Scene& scene, const std::string& name)
{
    // The last argument picks the kind of page: after false the tests use page.quiz (a choice of
    // pictures), after true page.question (yes or no).
    ar_test::QuizPage page = ar_test::BuildQuizPage(scene, name, { 0, 0, 0 }, false);
    page.root->AddComponent<engine::ImageTarget>(name);
    // The detector reacts to the target on its own object, so the page needs both components; a
    // page without a target stays idle, as the last test here shows.
    page.root->AddComponent<EQuestionDetector>();
    return page;
}

// A lesson scene of one choice page.
ar_test::QuizPage OpenChoicePage(DetectorFixture& fixture, const std::string& name)
{
    ar_test::QuizPage page;
    // Loading runs the builder before Open returns, so `page` is filled by the time it is handed
    // back.
    fixture.Open([&](engine::Scene& scene) { page = ChoicePage(scene, name); });
    return page;
}

// A page target with its content: one child that stands on the page.
engine::Object& ModelPage(engine::Scene& scene, const std::string& name)
{
    engine::Object& page = scene.CreateObject(name);
    page.AddComponent<engine::ImageTarget>(name);
    // Hidden from the start, so that content seen later must have been shown by the detector.
    page.CreateChild("Content").SetActive(false);
    return page;
}

// The target's name "3" becomes index 3, and the clip is numbered one higher in two digits: "04".
TEST_F(DetectorFixture, AModelPageShowsItsContentSaysItsWordsAndLogsTheTarget)
{
    EModelDetector* detector = nullptr;
    Open([&](engine::Scene& scene) { detector = &ModelPage(scene, "3").AddComponent<EModelDetector>(); });
    Find("3");
    EXPECT_EQ(detector->index, 3);
    EXPECT_TRUE(detector->_detected);
    EXPECT_TRUE(detector->GetObject().FindChild("Content")->IsActiveSelf());
    EXPECT_THAT(Played(), ElementsAre("04"));
    // The tracker hands out the id at run time, so the expected log line is put together from it
    // instead of being written out.
    const int id = World().Tracker().RuntimeIdOf("3");
    EXPECT_TRUE(World().Log().Contains("Found target {id = " + std::to_string(id) + ", name = 3}"));
    Lose("3");
    EXPECT_TRUE(detector->_out);
    EXPECT_FALSE(detector->GetObject().FindChild("Content")->IsActiveSelf());
    EXPECT_TRUE(World().Log().Contains("Lost target {id = " + std::to_string(id) + ", name = 3}"));
}

// Both pages carry the same detector; only the number 11 makes it call the completion object,
// which here sits on the page itself.
TEST_F(DetectorFixture, FindingPageElevenEndsTheLessonAndPageTenDoesNot)
{
    Open([&](engine::Scene& scene) {
        ModelPage(scene, "10").AddComponent<EModelDetector>();
        engine::Object& last = ModelPage(scene, "11");
        last.AddComponent<UnlockLesson>();
        last.AddComponent<EModelDetector>();
    });
    Find("10");
    EXPECT_FALSE(World().Log().Contains("completed"));
    // Without this the emptiness checks below would also pass for a lesson that had never been
    // loaded.
    ASSERT_FALSE(LessonLanguageManager::INSTANCE().AudioLesson().empty());
    Find("11");
    EXPECT_TRUE(World().Log().Contains("completed"));
    // The next lesson never starts with this one's pages.
    EXPECT_TRUE(LessonLanguageManager::INSTANCE().AudioLesson().empty());
    EXPECT_TRUE(LessonLanguageManager::INSTANCE().TextLesson().empty());
}

// A name that cannot be read as a number gives no clip to choose, so the detector logs an error
// and plays nothing.
TEST_F(DetectorFixture, ATargetWhoseNameIsNoNumberPlaysNothing)
{
    Open([&](engine::Scene& scene) { ModelPage(scene, "cover").AddComponent<EModelDetector>(); });
    Find("cover");
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(World().Log().Contains(engine::Severity::Error,
                                       "Target \"cover\" is not a page number; its page is not played"));
}

// The question index is the page number plus two (3 gives 5, 4 gives 6), while the clip is the
// page number plus one (3 gives "04"). Page 4 would have said "05", so an unchanged list proves
// that it kept silent.
TEST_F(DetectorFixture, FindingQuizPageThreeNumbersItFiveAndSaysItsAudioUnlessAudioIsPlaying)
{
    ar_test::QuizPage three;
    ar_test::QuizPage four;
    Open([&](engine::Scene& scene) {
        three = ChoicePage(scene, "3");
        four = ChoicePage(scene, "4");
    });
    Find("3");
    EXPECT_EQ(three.quiz->m_index, 5);
    EXPECT_TRUE(three.quiz->bStart);
    EXPECT_THAT(Played(), ElementsAre("04"));
    EXPECT_EQ(ActivePage(), three.root);
    EXPECT_TRUE(World().Log().Contains("Found"));
    // Page 4 found while page 3 still speaks: its question opens, silently.
    Find("4");
    EXPECT_EQ(four.quiz->m_index, 6);
    EXPECT_TRUE(four.quiz->bStart);
    EXPECT_THAT(Played(), ElementsAre("04"));
}

// A reset needs two things at once: the 20 s countdown, started by the find, has run out, and the
// page is out of view. Here the page is found at 0 s, lost at 5, found again at 15 and lost for
// good at 25. At 20 s it was in view, so the reset is put off until the second loss.
TEST_F(DetectorFixture, APageAwayIsResetTwentySecondsAfterItWasFoundUnlessItCameBack)
{
    ar_test::QuizPage page = OpenChoicePage(*this, "3");
    auto* detector = page.root->GetComponent<EQuestionDetector>();
    Find("3");
    Wait(5);
    Lose("3");
    EXPECT_TRUE(detector->_out);
    // The question stops at once on a loss, although the detector counts as detected until its
    // reset.
    EXPECT_FALSE(page.quiz->bStart);
    Wait(10); // 15 s after the find
    EXPECT_TRUE(detector->_detected);
    Find("3");
    EXPECT_FALSE(detector->_out);
    Wait(10); // 25 s: the countdown ran out while the page was in view
    EXPECT_TRUE(detector->_detected);
    // Ten more seconds after 15 s leave the timer at about minus 5, which is why the next loss
    // resets without any wait.
    EXPECT_LT(detector->_timer, 0.0f) << "the countdown keeps running while in view";
    Lose("3");
    EXPECT_FALSE(detector->_detected) << "reset in the frame of the loss";
    // The reset also winds the countdown back to its full length for the next find.
    EXPECT_FLOAT_EQ(detector->_timer, 20.0f);
    // Played again once reset: the page speaks again when found.
    World().Audio().ClearPlays();
    World().PlaySeconds(1);
    Find("3");
    EXPECT_TRUE(detector->_detected);
    EXPECT_THAT(Played(), ElementsAre("04"));
}

// The countdown runs from the find and not from the loss: 5 s in view and 14.5 s away make 19.5 s,
// still short of 20. Counted from the loss, the page would still be detected at the last check.
TEST_F(DetectorFixture, APageLostEarlyWaitsForTheTwentySecondsBeforeItsReset)
{
    auto* detector = OpenChoicePage(*this, "3").root->GetComponent<EQuestionDetector>();
    Find("3");
    Wait(5);
    Lose("3");
    Wait(14.5);
    EXPECT_TRUE(detector->_detected) << "19.5 s after the find";
    Wait(1);
    EXPECT_FALSE(detector->_detected) << "20.5 s after the find";
}

// The countdown ended 40 s before the loss, so the single frame that Lose plays is enough for the
// reset.
TEST_F(DetectorFixture, APageKeptInViewAMinuteResetsInTheFirstFrameAfterItIsLost)
{
    ar_test::QuizPage page = OpenChoicePage(*this, "3");
    auto* detector = page.root->GetComponent<EQuestionDetector>();
    Find("3");
    Wait(60);
    EXPECT_TRUE(detector->_detected);
    Lose("3");
    EXPECT_FALSE(detector->_detected);
    EXPECT_TRUE(page.asked[0]->IsActiveSelf()) << "the question shows again";
    EXPECT_FALSE(page.right[0]->IsActiveSelf());
}

// The two detectors of choice pages: the lesson scenes' own and the one wired in a scene.
struct ResetCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // True for PageDetection with DetectorWiring, false for EQuestionDetector.
    bool sceneWired;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ResetCase& c, std::ostream* out)
{
    *out << c.name;
}

struct QuizPageReset : DetectorFixture, ::testing::WithParamInterface<ResetCase>
{};

// Found at 0 s, answered by 8 s, lost, and past 20 s at the second find: 8 + 13 = 21. The reset
// therefore happens while the page is away, and the second find has to meet a fresh question.
TEST_P(QuizPageReset, AnAnsweredQuizPageAwayTwentySecondsAsksItsQuestionAgainWithNoAnswerKept)
{
    // In the viewer the page answers itself after 7.5 s: a real answer without a touch.
    GB::isVRMode = true;
    ar_test::QuizPage page;
    Open([&](engine::Scene& scene) {
        scene.CreateObject("ARSwitch").AddComponent<ARSwitch>();
        if (!GetParam().sceneWired)
        {
            page = ChoicePage(scene, "3");
            return;
        }
        page = ar_test::BuildQuizPage(scene, "3", { 0, 0, 0 }, false);
        page.root->AddComponent<engine::ImageTarget>("3");
        // The scene-wired detector does not number the page, so the test sets what
        // EQuestionDetector would work out: 3 + 2 = 5.
        page.quiz->m_index = 5;
        // The detector gets its page before DetectorWiring is added.
        page.root->AddComponent<PageDetection>()._page = page.quiz->SelfRef<QuizzPage>();
        page.root->AddComponent<DetectorWiring>();
    });
    Find("3");
    Wait(8);
    ASSERT_TRUE(page.quiz->bSuccess);
    // Either place may hold the right answer, so the test accepts one of the two here and checks
    // both after the reset.
    ASSERT_TRUE(page.right[0]->IsActiveSelf() || page.right[1]->IsActiveSelf()) << "the answer shows";
    ASSERT_TRUE(page.places[0].light->IsOn() || page.places[1].light->IsOn()) << "its button lit";
    Lose("3");
    Wait(13); // 21 s after the find
    // Drops what the first find and the answer played, so that "04" below can come only from the
    // second find.
    World().Audio().ClearPlays();
    Find("3");
    EXPECT_THAT(Played(), ElementsAre("04")) << "it asks again";
    EXPECT_FALSE(page.quiz->bSuccess);
    EXPECT_FALSE(page.fireworks->IsActiveSelf());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(page.asked[i]->IsActiveSelf()) << i;
        EXPECT_FALSE(page.right[i]->IsActiveSelf()) << i;
        EXPECT_FALSE(page.places[i].light->IsOn()) << "no button lit from the last answer: " << i;
    }
}

// The suffix comes from ResetCase::name, so a failing test reads as LessonPage or SceneWired
// instead of as a number.
INSTANTIATE_TEST_SUITE_P(Detectors, QuizPageReset,
                         ::testing::Values(ResetCase { "LessonPage", false },
                                           ResetCase { "SceneWired", true }),
                         [](const auto& info) { return std::string(info.param.name); });

// A find takes the touches over from the page before it. A loss gives them up only if the lost
// page still holds them, so losing page 3 must not clear page 7.
TEST_F(DetectorFixture, TwoQuizPagesInViewTheLaterFoundTakesTheTouchesAndKeepsThem)
{
    ar_test::QuizPage three;
    ar_test::QuizPage seven;
    Open([&](engine::Scene& scene) {
        three = ChoicePage(scene, "3");
        seven = ChoicePage(scene, "7");
    });
    Find("3");
    Find("7");
    EXPECT_EQ(ActivePage(), seven.root);
    Lose("3");
    EXPECT_EQ(ActivePage(), seven.root) << "losing the earlier page leaves the later one active";
    Lose("7");
    EXPECT_EQ(ActivePage(), nullptr);
}

// Unlike a choice page, a yes/no page starts over in the frame of the loss, with no 20 s wait.
TEST_F(DetectorFixture, AYesNoPageStartsItsSparklesAndStartsOverWhenLost)
{
    ar_test::QuizPage page;
    EYN_QuestionDetector* detector = nullptr;
    engine::ParticleSystem* sparkles = nullptr;
    Open([&](engine::Scene& scene) {
        page = ar_test::BuildQuizPage(scene, "5", { 0, 0, 0 }, true);
        engine::Object& glitter = page.root->CreateChild("Sparkles");
        sparkles = &glitter.AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Sparkles());
        page.root->AddComponent<engine::ImageTarget>("5");
        detector = &page.root->AddComponent<EYN_QuestionDetector>();
        // Switched off after the detector is added, so that the find has something to switch on.
        glitter.SetActive(false);
    });
    Find("5");
    EXPECT_EQ(page.question->m_index, 7);
    EXPECT_TRUE(sparkles->GetObject().IsActiveSelf());
    EXPECT_EQ(ActivePage(), page.root);
    EXPECT_THAT(Played(), ElementsAre("06"));
    // Set by hand in place of a touch on an answer, just to leave something for the loss to clear.
    page.question->bSuccess = true;
    Lose("5");
    EXPECT_FALSE(sparkles->GetObject().IsActiveSelf());
    EXPECT_FALSE(page.question->bSuccess) << "the question starts over";
    EXPECT_EQ(ActivePage(), nullptr);
    EXPECT_TRUE(detector->_out);
}

TEST_F(DetectorFixture, ADetectorWhoseParticleEffectWasRemovedSkipsIt)
{
    ar_test::QuizPage page;
    engine::Object* glitter = nullptr;
    Open([&](engine::Scene& scene) {
        page = ar_test::BuildQuizPage(scene, "5", { 0, 0, 0 }, true);
        glitter = &page.root->CreateChild("Sparkles");
        glitter->AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Sparkles());
        page.root->AddComponent<engine::ImageTarget>("5");
        page.root->AddComponent<EYN_QuestionDetector>();
    });
    // The effect is destroyed after the scene has been built with it, and a frame passes before
    // the find, so the detector meets an effect that is already gone.
    World().GetRuntime().Destroy(*glitter);
    World().Play(1);
    Find("5");
    EXPECT_TRUE(page.question->bStart);
    Lose("5");
    EXPECT_FALSE(page.question->bStart);
}

// The detectors the scene wires itself end the lesson on every find.
enum class WiredKind
{
    Model,
    Page,
    Question
};

// Needed for the same reason as the one for ResetCase: failures then name the kind.
void PrintTo(WiredKind kind, std::ostream* out)
{
    *out << (kind == WiredKind::Model ? "Model" : kind == WiredKind::Page ? "Page" : "Question");
}

struct SceneWiredDetectors : DetectorFixture, ::testing::WithParamInterface<WiredKind>
{};

// These detectors end the lesson at any find, whatever the page. The number 13 is page 11 plus
// two, and the clip is one below it, "12". The completion object stands apart from the page, so
// the detector must reach it through the scene.
TEST_P(SceneWiredDetectors, EndTheLessonWhenFound)
{
    const WiredKind kind = GetParam();
    Open([&](engine::Scene& scene) {
        scene.CreateObject("UnlockLesson").AddComponent<UnlockLesson>();
        if (kind == WiredKind::Model)
        {
            engine::Object& page = ModelPage(scene, "11");
            page.AddComponent<ModelDetector>().iIndex = 13;
            page.AddComponent<DetectorWiring>();
            return;
        }
        ar_test::QuizPage page =
            ar_test::BuildQuizPage(scene, "11", { 0, 0, 0 }, kind == WiredKind::Question);
        page.root->AddComponent<engine::ImageTarget>("11");
        if (kind == WiredKind::Page)
        {
            page.quiz->m_index = 13;
            page.root->AddComponent<PageDetection>()._page = page.quiz->SelfRef<QuizzPage>();
        }
        else
        {
            page.question->m_index = 13;
            page.root->AddComponent<QuestionDetection>().ve = page.question->SelfRef<RightWrongEvent>();
        }
        page.root->AddComponent<DetectorWiring>();
    });
    // Shows that loading and wiring alone do not end the lesson.
    EXPECT_FALSE(World().Log().Contains("completed"));
    Find("11");
    EXPECT_TRUE(World().Log().Contains("completed"));
    EXPECT_THAT(Played(), ElementsAre("12"));
    if (kind == WiredKind::Model)
    {
        EXPECT_TRUE(World().Log().Contains("Object Detected!"));
        engine::Object* content = World().GetRuntime().FindObject("11")->FindChild("Content");
        ASSERT_NE(content, nullptr);
        EXPECT_TRUE(content->IsActiveSelf());
        Lose("11");
        EXPECT_TRUE(World().Log().Contains("Object Lost!"));
        EXPECT_FALSE(content->IsActiveSelf()) << "the content goes with the page";
    }
    else
    {
        // A quiz page takes the touches when found, whether it is a choice or a yes/no page.
        EXPECT_EQ(ActivePage(), World().GetRuntime().FindObject("11"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SceneWiredDetectors,
                         ::testing::Values(WiredKind::Model, WiredKind::Page, WiredKind::Question));

// The quiz pages count down to their reset; a model page has no countdown.
struct WiredQuizDetectors : SceneWiredDetectors
{};

// Found at 0 s, lost at 5, found again at 10. At 25 s the countdown is over, but the page is in
// view, so `_detected` holds until the next loss.
TEST_P(WiredQuizDetectors, APageFoundAgainIsNotResetWhileInViewOnlyOnceLostAgain)
{
    const WiredKind kind = GetParam();
    // The two detector types are handled through a pointer to the one flag both have. It points
    // into a component of the open scene and is valid as long as that scene is loaded.
    const bool* detected = nullptr;
    Open([&](engine::Scene& scene) {
        ar_test::QuizPage page = ar_test::BuildQuizPage(scene, "3", { 0, 0, 0 }, kind == WiredKind::Question);
        page.root->AddComponent<engine::ImageTarget>("3");
        if (kind == WiredKind::Page)
        {
            page.quiz->m_index = 5;
            auto& detector = page.root->AddComponent<PageDetection>();
            detector._page = page.quiz->SelfRef<QuizzPage>();
            detected = &detector._detected;
        }
        else
        {
            page.question->m_index = 5;
            auto& detector = page.root->AddComponent<QuestionDetection>();
            detector.ve = page.question->SelfRef<RightWrongEvent>();
            detected = &detector._detected;
        }
        page.root->AddComponent<DetectorWiring>();
    });
    ASSERT_NE(detected, nullptr);
    Find("3");
    Wait(5);
    Lose("3");
    Wait(5);
    Find("3");
    Wait(15); // 25 s after the first find, in view since 10 s
    EXPECT_TRUE(*detected) << "never reset while the child looks at it";
    Lose("3");
    EXPECT_FALSE(*detected) << "reset once it is lost";
}

// A separate fixture type lets this test run for the two quiz kinds alone, since a suite's values
// apply to each of its tests.
INSTANTIATE_TEST_SUITE_P(Kinds, WiredQuizDetectors, ::testing::Values(WiredKind::Page, WiredKind::Question));

// The found target "3" sits on another object, "3b". The detector's object has the same name but
// no target, so the find must not reach it: the target component counts, not the name.
TEST_F(DetectorFixture, APageWithoutImageTargetStaysIdle)
{
    EQuestionDetector* detector = nullptr;
    Open([&](engine::Scene& scene) {
        ar_test::QuizPage page = ar_test::BuildQuizPage(scene, "3", { 0, 0, 0 }, false);
        detector = &page.root->AddComponent<EQuestionDetector>();
        scene.CreateObject("3b").AddComponent<engine::ImageTarget>("3");
    });
    Find("3");
    EXPECT_FALSE(detector->_detected);
    EXPECT_TRUE(Played().empty());
}

} // namespace
