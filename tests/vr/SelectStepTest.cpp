/*
 * Drives one select step by gaze in a small simulated VR world and checks where its answers stand,
 * when a choice is voiced and how its arrows blink. Build makes the step and a learning step after
 * it, then Show opens the step; that order matters, because the level, the step and the answers
 * are null or empty before Build. The tests then move the gaze, play frames and read the active
 * flags, the played clips and g_Idx. Time is simulated, so the checks rest on sums of dwell and
 * clip lengths.
 */
#include "VrWorld.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "vr/FollowingHeader.h"
#include "vr/LearningChar.h"
#include "vr/LevelManager.h"
#include "vr/SelectChar.h"
#include "vr/SelectCtrl.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using ::testing::ElementsAre;
using vr_test::VrWorld;

// Counts plays, not distinct clips: a clip heard twice gives 2, one that did not play gives 0. The
// cast lets tests compare with plain int literals without mixing signed and unsigned.
int Count(const std::vector<std::string>& played, const std::string& clip)
{
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
}

struct SelectFixture : ::testing::Test
{
    // The raw pointers below refer to objects of this world, so they hold only while it lives.
    VrWorld vr;
    LevelManager* level { nullptr };
    SelectCtrl* select { nullptr };
    // Same index as the places given to Build: choices[0] is the right answer, the others are
    // wrong.
    std::vector<SelectChar*> choices;

    // A select step at the origin whose answers stand at `places` (the first one right), and a
    // plain learning step after it.
    void Build(const std::vector<engine::Vector3>& places, bool focusPoint)
    {
        level = &vr.Level();
        level->a_sparklings = { VrWorld::Clip("pop", vr_test::kSparkleSeconds) };
        if (focusPoint)
        {
            // At the origin, so the direction from an answer to this point is simply minus its
            // world position.
            vr.GetRuntime().CreateObject("MainFocusPoint").SetLocalPosition({ 0, 0, 0 });
        }
        engine::Object& step = vr.Step("Who", {});
        select = &step.AddComponent<SelectCtrl>();
        // A fixed seed makes the drawn orders repeat from run to run, so tests that depend on the
        // order give the same result each time.
        select->SetSeed(7);
        select->mNext = vr.GetRuntime().CreateObject("NextButton").SelfRef();
        select->mPrev = vr.GetRuntime().CreateObject("PrevButton").SelfRef();
        for (size_t i = 0; i < places.size(); ++i)
        {
            engine::Object& answer = step.CreateChild("Answer" + std::to_string(i));
            answer.SetLocalPosition(places[i]);
            // The box is half a unit wide. Unturned answers at x = -0.6 and 0.6 reach to -0.35 and
            // 0.35, which leaves 0.7 between them, so a gaze at the middle of one does not touch
            // the other.
            answer.AddComponent<engine::BoxCollider>().SetSize({ 0.5f, 0.5f, 0.5f });
            auto& choice = answer.AddComponent<SelectChar>();
            choice.isTrueAnswer = i == 0;
            choice.mTpose = answer.CreateChild("Pose").SelfRef();
            choice.mSuccess = answer.CreateChild("Success").SelfRef();
            choice.isTowerCamera = false;
            // Added in the same order as choices, which is why Order()[i] can be read as the place
            // taken by choices[i].
            select->mSelObjs.push_back(answer.SelfRef());
            choices.push_back(&choice);
        }
        // The select step gets index 0 and the learning step below index 1, so g_Idx turning 1
        // means that the select step has ended.
        level->m_CharObjs.push_back(step.SelfRef());
        engine::Object& after = vr.Step("After", { 0, 5, 5 });
        after.AddComponent<LearningChar>();
        level->m_CharObjs.push_back(after.SelfRef());
        vr.World().Play(1);
    }
    void Show()
    {
        // Set by hand because no start button is involved. Calling Show again opens the same step
        // anew, with a new draw.
        level->g_Idx = 0;
        level->CharSelect(0);
    }
};

TEST_F(SelectFixture, AnswersTakeARandomPermutationOfTheirPlacesAllFacingTheFocusPoint)
{
    const std::vector<engine::Vector3> places {
        { -1.5f, 0, 3 }, { -0.5f, 0, 3 }, { 0.5f, 0, 3 }, { 1.5f, 0, 3 }
    };
    Build(places, true);
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 12; ++round)
    {
        // Taken before Show, because the previous round has already moved the answers. Order
        // refers to these positions, not to the original list: with {2, 0, 1, 3}, answer 0 now
        // stands where answer 2 stood a moment ago, and answer 1 where answer 0 stood.
        std::vector<engine::Vector3> before;
        for (const auto* choice : choices)
        {
            before.push_back(choice->GetObject().LocalTransform().localPosition);
        }
        Show();
        std::vector<int> order = select->Order();
        ASSERT_EQ(order.size(), 4u);
        std::vector<int> sorted = order;
        // Sorting a copy exposes a place used twice: {0, 0, 2, 3} would not match 0 to 3. The
        // unsorted order is still needed below.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3)) << "every place once";
        for (size_t i = 0; i < choices.size(); ++i)
        {
            const engine::Object& answer = choices[i]->GetObject();
            EXPECT_EQ(answer.LocalTransform().localPosition, before[static_cast<size_t>(order[i])]);
            engine::Vector3 towards = (engine::Vector3 {} - answer.WorldPosition()).Normalized();
            // The dot product of two unit vectors is 1 when they point the same way; a tolerance
            // of 1e-4 allows a turn of about 0.8 degrees.
            EXPECT_NEAR(engine::Vector3::Dot(answer.Forward(), towards), 1.0f, 1e-4)
                << "faces MainFocusPoint";
            EXPECT_TRUE(answer.IsActiveSelf());
        }
        orders.insert(order);
        vr.World().Play(1);
    }
    // Four answers have 24 possible orders, so twelve draws that gave three or fewer would point
    // to a fixed or barely changing order.
    EXPECT_GT(orders.size(), 3u) << "the order is drawn, not fixed";
    EXPECT_FALSE(select->mNext->IsActiveSelf());
    EXPECT_FALSE(select->mPrev->IsActiveSelf());
}

TEST_F(SelectFixture, RightChoiceDuringTheQuestionShowsAtOnceSoundsAfterItAndEndsTheStep)
{
    Build({ { -0.6f, 0, 3 }, { 0.6f, 0, 3 } }, false);
    // A right sound long enough for a look at the other answer while it plays.
    level->a_rightAnswer = VrWorld::Clip("success", 1.2f);
    Show();
    SelectChar& right = *choices[0];
    SelectChar& wrong = *choices[1];
    // An answer takes the gaze once its pose shows, a second after the step.
    ASSERT_TRUE(vr.World().PlayUntil([&] { return right.mTpose->IsActiveSelf(); }, 120));
    ASSERT_TRUE(vr.IsSounding("01")) << "the question follows the sparkle";
    vr.LookAt(right.GetObject());
    // Slightly more than the one-second dwell, so the choice is made while the question still
    // sounds.
    vr.World().PlaySeconds(1.05);
    EXPECT_TRUE(SelectChar::isAnswered);
    EXPECT_TRUE(right.mSuccess->IsActiveSelf()) << "the success pose at once";
    EXPECT_FALSE(right.mTpose->IsActiveSelf());
    EXPECT_EQ(Count(vr.Played(), "success"), 0) << "not over the question";

    // This look also lasts longer than a dwell, so only the choice already made can keep the wrong
    // answer from being taken.
    vr.LookAt(wrong.GetObject());
    vr.World().PlaySeconds(1.05);
    EXPECT_FALSE(SelectChar::newSelection.Get() == &wrong) << "blocked once the right one is chosen";
    vr.LookAway();
    vr.World().PlayUntil([&] { return !vr.IsSounding("01"); }, 600);
    // The waiting sound starts in a frame after the question has ended, not in the same one, so
    // two frames are given to it.
    vr.World().Play(2);
    EXPECT_EQ(Count(vr.Played(), "success"), 1);
    EXPECT_EQ(Count(vr.Played(), "fail"), 0);
    EXPECT_EQ(level->g_Idx, 0);
    // The right sound lasts 1.2 seconds and has only just begun, so 1.25 seconds ends it and lets
    // the level move on.
    vr.World().PlaySeconds(1.25);
    EXPECT_EQ(level->g_Idx, 1) << "the next step once the right sound has ended";
    EXPECT_TRUE(right.mTpose->IsActiveSelf()) << "back to its pose";
}

TEST_F(SelectFixture, WrongChoiceDuringTheQuestionIsVoicedOnceTheQuestionEnds)
{
    Build({ { -0.6f, 0, 3 }, { 0.6f, 0, 3 } }, false);
    // Looked at from the step's first frame, while still hidden, for longer than a dwell: its
    // picture comes up under the gaze, and only a new look chooses it.
    vr.LookAt(choices[1]->GetObject());
    Show();
    // The pose appears a second after the step opens, so of these 1.05 seconds the gaze rests on a
    // visible picture for only about 0.05.
    vr.World().PlaySeconds(1.05);
    ASSERT_TRUE(choices[1]->mTpose->IsActiveSelf());
    EXPECT_FALSE(choices[1]->isSelected) << "nothing hidden takes the gaze";
    // One frame without the answer under the gaze ends the old look; the next one then counts as
    // new.
    vr.LookAway();
    vr.World().Play(1);
    vr.LookAt(choices[1]->GetObject());
    vr.World().PlaySeconds(1.05);
    EXPECT_TRUE(choices[1]->isSelected);
    // The answer is already selected here, but its sound is held back while the question is
    // playing.
    EXPECT_EQ(Count(vr.Played(), "fail"), 0);
    vr.LookAway();
    vr.World().PlayUntil([&] { return !vr.IsSounding("01"); }, 600);
    vr.World().Play(2);
    EXPECT_EQ(Count(vr.Played(), "fail"), 1) << "after the question";
    // Once the question is heard, a choice sounds at once.
    vr.World().PlaySeconds(vr_test::kFailSeconds);
    vr.LookAt(choices[0]->GetObject());
    vr.World().PlaySeconds(1.05);
    EXPECT_EQ(Count(vr.Played(), "success"), 1);
}

// SetUp already calls Build, so a test on this fixture starts directly with Show.
struct ArrowFixture : SelectFixture
{
    std::vector<FollowingHeader*> arrows;

    // Answers far off to the left and right of the view, and a third arrow aimed far below.
    void SetUp() override
    {
        // With the head unturned, positive x is to the right of the view and negative x to the
        // left.
        vr.Rig().SetWorldRotation(engine::Quaternion::Identity());
        engine::Object& canvas = vr.Rig().CreateChild("Canvas");
        canvas.SetLocalPosition({ 0, 0, 1 });
        canvas.AddComponent<engine::Canvas>();
        auto& canvasRect = canvas.AddComponent<engine::RectTransform>();
        engine::Object& below = vr.GetRuntime().CreateObject("Below");
        below.SetLocalPosition({ 0, -20, 1 });
        for (int i = 0; i < 3; ++i)
        {
            engine::Object& badge = canvas.CreateChild("Arrow" + std::to_string(i));
            // Switched off before the arrow component is added, so the arrow comes on only when
            // the step shows it.
            badge.SetActive(false);
            badge.AddComponent<engine::RectTransform>();
            auto& header = badge.AddComponent<FollowingHeader>();
            header._mainCanvas = canvasRect.SelfRef<engine::RectTransform>();
            // All three arrows start out aimed at the object below. Showing the step aims the
            // first two at its two answers; the third has no answer left and keeps this target.
            header.FollowingObject = below.SelfRef();
            arrows.push_back(&header);
        }
        // At x = 5 and z = 1 an answer lies about 79 degrees to the side, far out of view, which
        // is what calls for an arrow at the edge.
        Build({ { 5, 0, 1 }, { -5, 0, 1 } }, false);
    }
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (const auto* arrow : arrows)
        {
            shown.push_back(arrow->GetObject().IsActiveSelf());
        }
        return shown;
    }
};

TEST_F(ArrowFixture, ArrowsBlinkOffAndOnThreeTimesAndStayOnAnUnusableOneStaysHidden)
{
    Show();
    EXPECT_THAT(Shown(), ElementsAre(true, true, true)) << "every arrow shown at enabling";
    EXPECT_EQ(arrows[0]->FollowingObject.Get(), &choices[0]->GetObject());
    EXPECT_EQ(arrows[1]->FollowingObject.Get(), &choices[1]->GetObject());
    // 1/64 is exact in binary, so adding up frame times brings no rounding error into the blink
    // times.
    const float dt = 1.0f / 64;
    // Plays on to the first frame at or after the given time and reads the arrows there. The clock
    // only runs forward, so times must be asked for in rising order.
    auto at = [&](double seconds) {
        vr.World().PlayUntil([&] { return vr.GetRuntime().GetTime().TimeSeconds() >= seconds; }, 1000, dt);
        return Shown();
    };
    double begin = vr.GetRuntime().GetTime().TimeSeconds();
    EXPECT_THAT(at(begin + 0.1), ElementsAre(true, true, false))
        << "the arrow aimed below is no use at either edge";
    // The side of each arrow follows from where the draw put its answer, so these two checks go
    // together with the seed in Build.
    EXPECT_GT(arrows[0]->GetComponent<engine::RectTransform>()->AnchoredPosition().x, 0) << "right edge";
    EXPECT_LT(arrows[1]->GetComponent<engine::RectTransform>()->AnchoredPosition().x, 0) << "left edge";
    // Samples lie 0.2 seconds apart: off at 0.3, 0.7 and 1.1, on at 0.5, 0.9 and 1.3. A change to
    // the blink timing must move them too.
    for (int blink = 0; blink < 3; ++blink)
    {
        EXPECT_THAT(at(begin + 0.3 + 0.4 * blink), ElementsAre(false, false, false)) << "off " << blink;
        EXPECT_THAT(at(begin + 0.5 + 0.4 * blink), ElementsAre(true, true, false)) << "on " << blink;
    }
    EXPECT_THAT(at(begin + 3), ElementsAre(true, true, false)) << "and they stay on";
}

TEST_F(SelectFixture, AChoiceWhileTheFailSoundPlaysIsVoicedOnlyWhenItHasEnded)
{
    Build({ { -0.6f, 0, 3 }, { 0.6f, 0, 3 } }, false);
    // A fail sound longer than a dwell.
    level->a_wrongAnswer = VrWorld::Clip("fail", 2.0f);
    Show();
    // The question has to be over first; otherwise the wrong choice would wait for it and the fail
    // sound would not start within the dwell.
    ASSERT_TRUE(vr.World().PlayUntil([&] { return choices[0]->isQuestionAsked; }, 600));
    vr.LookAt(choices[1]->GetObject());
    vr.World().PlaySeconds(1.05);
    ASSERT_TRUE(vr.IsSounding("fail")) << "the question was heard: the wrong choice sounds at once";
    vr.LookAt(choices[0]->GetObject());
    // The fail sound began about 0.05 seconds before this look, so when the second dwell ends some
    // 0.9 of its 2 seconds are left. A shorter clip would end too early to test the wait.
    vr.World().PlaySeconds(1.05);
    ASSERT_TRUE(vr.IsSounding("fail"));
    EXPECT_EQ(Count(vr.Played(), "success"), 0) << "not over the fail sound";
    vr.LookAway();
    ASSERT_TRUE(vr.World().PlayUntil([&] { return !vr.IsSounding("fail"); }, 600));
    vr.World().Play(2);
    EXPECT_EQ(Count(vr.Played(), "success"), 1) << "once the fail sound has ended";
}

} // namespace
