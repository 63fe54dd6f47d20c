/*
 * Checks which tutorial objects are visible as simulated time passes. Open builds a scene with
 * five step objects, a hand and, on request, a highlight, all wired to the manager. The tests then
 * select steps or start the timed routines, move the clock with PlaySeconds and compare the string
 * from Shown, so Open has to come first in each of them.
 */
#include "ar/QuizzPage.h"
#include "ar/TutorialSceneManager.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Tutorial = TutorialSceneManager::Tutorial;

struct TutorialFixture : ::testing::Test
{
    engine::testing::TestWorld world;
    TutorialSceneManager* manager { nullptr };
    std::vector<engine::Object*> steps;
    engine::Object* hand { nullptr };
    // Stays null when the scene is opened without a highlight, which also drops the last field
    // from Shown.
    engine::HighlightEffect* highlight { nullptr };

    void Open(bool withHighlight)
    {
        world.Scenes().Register("AR110", [this, withHighlight](engine::Scene& scene) {
            engine::Object& root = scene.CreateObject("TutorialSceneManager");
            manager = &root.AddComponent<TutorialSceneManager>();
            steps.clear();
            for (int k = 0; k < 5; ++k)
            {
                engine::Object& step = scene.CreateObject("tutorial_" + std::to_string(k + 1));
                steps.push_back(&step);
                // The cast relies on the enumerators being numbered 0 to 4 in step order: k = 3 is
                // tutorial_4, the object "tutorial_4".
                manager->StepObject(static_cast<Tutorial>(k)) = step.SelfRef();
            }
            hand = &scene.CreateObject("Hand");
            manager->_hand = hand->SelfRef();
            if (withHighlight)
            {
                highlight = &scene.CreateObject("Answer").AddComponent<engine::HighlightEffect>();
                manager->highlightEffect = highlight->SelfRef<engine::HighlightEffect>();
            }
        });
        world.Load("AR110");
    }
    // Which steps show, as a string of 0 and 1 (step 1 first), then the hand and the highlight.
    std::string Shown() const
    {
        std::string shown;
        for (engine::Object* step : steps)
        {
            // Reads each object's own active flag. Step 3 alone, with no hand and an unlit
            // highlight, gives "00100 - -".
            shown += step->IsActiveSelf() ? '1' : '0';
        }
        shown += hand->IsActiveSelf() ? " hand" : " -";
        if (highlight != nullptr)
        {
            shown += highlight->IsHighlighted() ? " lit" : " -";
        }
        return shown;
    }
};

TEST_F(TutorialFixture, StartsOnStepOneAndEachSelectionLeavesOneStepShown)
{
    Open(true);
    EXPECT_EQ(Shown(), "10000 - -");
    manager->Select_Tutorial(Tutorial::tutorial_4);
    EXPECT_EQ(Shown(), "00010 - -");
    manager->Select_Tutorial(Tutorial::tutorial_2);
    EXPECT_EQ(Shown(), "01000 - -");
}

TEST_F(TutorialFixture, StepThreeThenTheHandThenStepFourLitThenNothing)
{
    Open(true);
    // The routine's first part runs at once, so step 3 shows before any time is played. After that
    // the stages change at 2, 4 and 6 s.
    manager->StartRoutine(Tutorial3Steps(manager->SelfRef<TutorialSceneManager>()));
    EXPECT_EQ(Shown(), "00100 - -");
    world.PlaySeconds(2.0);
    EXPECT_EQ(Shown(), "00000 hand -");
    world.PlaySeconds(2.0);
    EXPECT_EQ(Shown(), "00010 - lit");
    world.PlaySeconds(2.0);
    EXPECT_EQ(Shown(), "00000 - -");
}

TEST_F(TutorialFixture, WithoutAHighlightStepFourNeverShows)
{
    Open(false);
    manager->StartRoutine(Tutorial3Steps(manager->SelfRef<TutorialSceneManager>()));
    world.PlaySeconds(4.0);
    // Only one field follows the digits here, for the hand. At 4 s the hand still goes away, but
    // step 4 does not take its place.
    EXPECT_EQ(Shown(), "00000 -");
    world.PlaySeconds(2.0);
    EXPECT_EQ(Shown(), "00000 -");
}

TEST_F(TutorialFixture, FinishingShowsWellDoneAloneAndStopsTheQuestionStepsForGood)
{
    Open(true);
    manager->StartRoutine(Tutorial3Steps(manager->SelfRef<TutorialSceneManager>()));
    world.PlaySeconds(3.0);
    // Makes sure the routine is halfway, at 3 s, when Finish interrupts it; otherwise the checks
    // below would prove little.
    ASSERT_EQ(Shown(), "00000 hand -");
    manager->Finish();
    EXPECT_EQ(Shown(), "00001 - -");
    // Step 4 with its highlight would come at 4 s.
    world.PlaySeconds(4.0);
    EXPECT_EQ(Shown(), "00001 - -");
    // The question page found again: its steps do not start over.
    manager->StartRoutine(Tutorial3Steps(manager->SelfRef<TutorialSceneManager>()));
    EXPECT_EQ(Shown(), "00001 - -");
    world.PlaySeconds(6.0);
    EXPECT_EQ(Shown(), "00001 - -");
}

TEST_F(TutorialFixture, TheQuizTakesWellDoneAwayTwoSecondsLater)
{
    Open(false);
    manager->Finish();
    auto& quiz = world.GetRuntime().CreateObject("3").AddComponent<QuizzPage>();
    quiz.StartRoutine(quiz.DisableTutorial_5(manager->SelfRef<TutorialSceneManager>()));
    // 1.9 s and then 2.1 s lie on either side of the two-second wait, leaving room for the length
    // of a frame.
    world.PlaySeconds(1.9);
    EXPECT_EQ(Shown(), "00001 -");
    world.PlaySeconds(0.2);
    EXPECT_EQ(Shown(), "00000 -");
}

} // namespace
