/*
 * Plays quiz pages in a small test world, step by fixed step, and checks when an answer is judged
 * and what follows from it. A page is built while the scene opens, then found by its index, which
 * plays its audio; after that a touch on a button starts a hold, and the end of the hold brings
 * the sound, the pictures, the fireworks and perhaps the end of the lesson. In stereo the question
 * answers itself after a wait instead. Two kinds of page share these checks: a choice between
 * pictures, held in quiz, and a yes/no question, held in question. Touches go through the one
 * TouchController, whose active page decides which buttons respond. Many step counts are exact, so
 * an extra frame anywhere before them shifts the result.
 */
#include "QuizWorld.h"
#include "ar/CongratCtrl.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using ar_test::QuizPage;
using ar_test::QuizWorld;

// Frames of one fixed step each, so that hold times read as step counts.
constexpr float kStep = 0.02f;

class QuizTest : public ::testing::Test
{
protected:
    // One quiz page in view of the camera; a yes/no page when asked.
    QuizPage& OpenWithPage(bool stereo, bool yesNo = false, bool arrow = false)
    {
        // The page is built inside the callback because its objects belong to the scene being
        // opened. A yes/no page has no quiz, hence the null check before the arrow flag is set.
        world.Open(stereo, [&](engine::Scene& scene) {
            pages.push_back(ar_test::BuildQuizPage(scene, "5", { 0, 0, 0 }, yesNo));
            if (pages.back().quiz != nullptr)
            {
                pages.back().quiz->isArrowPage = arrow;
            }
        });
        // The reference points into the vector, so a second page added later could leave it
        // dangling. Tests with two pages fill the vector first and take references afterwards.
        return pages.back();
    }

    // Each frame lasts exactly one fixed step, so 25 steps are 0.5 s.
    void Play(int steps) { world.world.Play(steps, kStep); }

    // Touches the button of a place: the frame the touch begins in (its fixed step comes before
    // the touch is read) and the frame it ends in, which is the hold's first step.
    void TouchPlace(QuizPage& page, int place)
    {
        world.Touch(*page.places[place].button);
        Play(2);
    }

    // Plays until the page's audio has ended, so that the next sound is not held back by it.
    void LetPageAudioEnd() { Play(10); }

    // Asks for the whole hierarchy: an object that is itself on but sits under a hidden parent
    // counts as not shown.
    bool Shown(const engine::Object* object) const { return object->IsActiveInHierarchy(); }

    // The place whose name is `name` on a QuizzPage.
    static int PlaceOfName(const QuizPage& page, const std::string& name)
    {
        // The list is in the order of the places, after any shuffle, so the index found is also
        // the index into page.places. A name not on the page gives -1, which must not be used as a
        // place.
        const auto& names = page.quiz->stName_List;
        auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    }

    QuizWorld world;
    std::vector<QuizPage> pages;
};

TEST_F(QuizTest, ATouchIsJudgedAfterTheHoldAndASecondTouchDuringItOnlyLightsItsButton)
{
    QuizPage& page = OpenWithPage(false);
    world.Find(page, 5);
    // TakePlays hands over the sounds started since the last call and empties the record, so later
    // checks see only what came after.
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ "04" }));
    LetPageAudioEnd();

    TouchPlace(page, 1);
    EXPECT_TRUE(page.quiz->b_touchButton);
    EXPECT_TRUE(page.places[1].light->IsOn());
    TouchPlace(page, 0);
    EXPECT_TRUE(page.places[0].light->IsOn()) << "the second touch lights its button";
    EXPECT_EQ(page.quiz->iIndex, 1) << "but does not change the choice";

    // 0.5 s of fixed steps after the first touch: 25 steps, three of them already played.
    Play(21);
    // The first touch gives one step of hold, the second touch two more, and these 21 make 24: one
    // short of the 25 that 0.5 s needs.
    EXPECT_TRUE(page.quiz->b_touchButton);
    EXPECT_TRUE(world.TakePlays().empty());
    Play(1);
    EXPECT_FALSE(page.quiz->b_touchButton);
    EXPECT_FALSE(page.places[0].light->IsOn());
    EXPECT_FALSE(page.places[1].light->IsOn());
    // Place 1 is judged, whichever answer the shuffle put there.
    bool right = page.quiz->stName_List[1] == "Father";
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ right ? "success" : "fail" }));
    EXPECT_EQ(page.quiz->bSuccess, right);
    EXPECT_EQ(Shown(page.fireworks), right);
}

TEST(QuizTouchProgress, EitherYesNoButtonShowsItsOwnRingWhileItIsHeld)
{
    for (int place : { 0, 1 })
    {
        // A new world for each button, so that the ring and hold of the first cannot affect the
        // second.
        QuizWorld world;
        QuizPage page;
        world.Open(false, [&](engine::Scene& scene) {
            page = ar_test::BuildQuizPage(scene, "5", { 0, 0, 0 }, true);
        });
        world.Find(page, 5);
        world.world.Play(10, kStep);
        world.Touch(*page.places[place].button);
        // Two frames make one step of hold, far from the 15 of a yes/no question, so the ring must
        // still be showing.
        world.world.Play(2, kStep);
        EXPECT_TRUE(page.places[place].progress->IsActiveInHierarchy()) << "place " << place;
        EXPECT_FALSE(page.places[1 - place].progress->IsActiveInHierarchy()) << "place " << place;
    }
}

TEST_F(QuizTest, AWrongAnswerThenARightOne)
{
    QuizPage& page = OpenWithPage(false, false, true);
    world.Find(page, 5);
    LetPageAudioEnd();
    // Drops the page's own audio from the record, so that the next check sees the answer's sound
    // alone.
    world.TakePlays();
    ASSERT_EQ(PlaceOfName(page, "Mother"), 1) << "an arrow page keeps the scene's order";

    TouchPlace(page, 1);
    // With the step already played by the touch this makes 26, one more than the hold needs.
    Play(25);
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ "fail" }));
    EXPECT_FALSE(page.quiz->bSuccess);
    EXPECT_FALSE(Shown(page.fireworks));
    EXPECT_TRUE(Shown(page.asked[1])) << "the question stays open";
    EXPECT_FALSE(Shown(page.right[1]));

    // Leaves the same ten frames after the fail sound as after the page's audio, so that the
    // success sound is not held back.
    Play(10);
    TouchPlace(page, 0);
    Play(25);
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ "success" }));
    EXPECT_TRUE(page.quiz->bSuccess);
    EXPECT_TRUE(Shown(page.fireworks));
    EXPECT_FALSE(Shown(page.asked[0]));
    EXPECT_TRUE(Shown(page.right[0]));
    EXPECT_TRUE(Shown(page.asked[1])) << "the other answer is untouched";
    EXPECT_TRUE(world.world.Log().Contains("--Success--"));

    // Answered: touches change nothing more.
    TouchPlace(page, 1);
    // Longer than a whole hold, so a touch wrongly taken would have been judged and heard by now.
    Play(30);
    EXPECT_FALSE(page.places[1].light->IsOn());
    EXPECT_TRUE(world.TakePlays().empty());
}

// A right answer on the last page ends the lesson; on the page before it does not.
struct LastPageCase
{
    // The page index given to Find; 13 is the lesson's last page and 12 the one before it.
    int index;
    bool yesNo;
    bool ends;
};

// GoogleTest finds this by its name and uses it to print the parameter in readable words when a
// case fails.
void PrintTo(const LastPageCase& c, std::ostream* out)
{
    *out << "page " << c.index << (c.yesNo ? " yes-no" : " choice") << (c.ends ? ", ends" : ", goes on");
}

class QuizLastPage : public QuizTest, public ::testing::WithParamInterface<LastPageCase>
{};

TEST_P(QuizLastPage, ARightAnswerEndsTheLessonOnlyOnTheLastPage)
{
    const LastPageCase& c = GetParam();
    QuizPage& page = OpenWithPage(false, c.yesNo, true);
    if (page.question != nullptr)
    {
        // Makes "yes" the right answer, which is the button at place 0. On a choice page the arrow
        // flag keeps "Father" there, so one touch serves both kinds.
        page.question->correctAnswer = true;
    }
    world.Find(page, c.index);
    LetPageAudioEnd();
    TouchPlace(page, 0);
    // Covers both holds: 25 steps for a choice and 15 for a yes/no question.
    Play(25);
    ASSERT_TRUE(page.Question().bSuccess);
    // The case of the letter matters: "completed" is expected from both kinds of page, "Completed"
    // from the choice page only.
    EXPECT_EQ(world.world.Log().Contains("completed"), c.ends);
    if (page.quiz != nullptr)
    {
        EXPECT_EQ(world.world.Log().Contains("Completed"), c.ends);
        EXPECT_TRUE(world.world.Log().Contains(std::to_string(c.index)));
    }
    // Time enough for the change of scene after the last page. On page 12 the same wait shows that
    // no change comes.
    world.world.PlaySeconds(3.2);
    EXPECT_EQ(world.world.Scenes().ActiveSceneName(), c.ends ? "03-Main" : "AR113");
}

INSTANTIATE_TEST_SUITE_P(Pages, QuizLastPage,
                         ::testing::Values(LastPageCase { 13, false, true },
                                           LastPageCase { 12, false, false }, LastPageCase { 13, true, true },
                                           LastPageCase { 12, true, false }));

// What a scene wires to an answer beyond the page (the tutorial's "well done") hears of a right
// answer or of the automatic one, once, and never of a wrong one.
struct AnsweredCase
{
    bool yesNo;
    bool stereo;
};

void PrintTo(const AnsweredCase& c, std::ostream* out)
{
    *out << (c.yesNo ? "yes-no" : "choice") << (c.stereo ? " in stereo" : " full screen");
}

class QuizAnswered : public QuizTest, public ::testing::WithParamInterface<AnsweredCase>
{};

TEST_P(QuizAnswered, TheAnsweredEventFollowsARightOrAutomaticAnswerOnceAndNeverAWrongOne)
{
    const AnsweredCase& c = GetParam();
    // Place 0 is right on both: "Father" stays at place 0 of an arrow page, and "yes" is right.
    QuizPage& page = OpenWithPage(c.stereo, c.yesNo, true);
    if (page.question != nullptr)
    {
        page.question->correctAnswer = true;
    }
    int answered = 0;
    // Declared after the counter that its callback writes to, so it is destroyed before the
    // counter is.
    engine::Subscription link = page.Question().OnAnswered().Add([&] { ++answered; });
    world.Find(page, 5);
    LetPageAudioEnd();
    if (c.stereo)
    {
        // With the ten frames of audio this is a little over 6 s, still short of 7.5 s; the 100
        // that follow carry it past 8 s.
        Play(300);
        EXPECT_EQ(answered, 0) << "not before the 7.5 s";
        Play(100);
    }
    else
    {
        // Place 1 is the wrong answer on both kinds of page. The question stays open after it, so
        // the right answer can follow in the same run.
        TouchPlace(page, 1);
        Play(25);
        ASSERT_FALSE(page.Question().bSuccess);
        EXPECT_EQ(answered, 0) << "a wrong answer";
        TouchPlace(page, 0);
        Play(25);
    }
    ASSERT_TRUE(page.Question().bSuccess);
    EXPECT_EQ(answered, 1);
    TouchPlace(page, 0);
    // More than the 375 steps of the automatic answer, so a second one, or a second judged touch,
    // would have been counted.
    Play(400);
    EXPECT_EQ(answered, 1) << "an answered question stays answered";
}

INSTANTIATE_TEST_SUITE_P(Questions, QuizAnswered,
                         ::testing::Values(AnsweredCase { false, false }, AnsweredCase { true, false },
                                           AnsweredCase { false, true }, AnsweredCase { true, true }));

TEST_F(QuizTest, InStereoAnOpenQuestionAnswersItselfAfterSevenAndAHalfSecondsAndNeverEndsTheLesson)
{
    // Not an arrow page, so the answers may be swapped and the places have to be looked up by
    // name.
    QuizPage& page = OpenWithPage(true);
    ASSERT_EQ(world.mode->_state, ARSwitch::state::STEREO);
    // The last page on purpose: there a right touch would end the lesson, and the automatic answer
    // must not.
    world.Find(page, 13);
    LetPageAudioEnd();
    world.TakePlays();

    // A touch in stereo mode starts no hold that could judge.
    TouchPlace(page, PlaceOfName(page, "Mother"));
    // 7.5 s is 375 fixed steps after the page was found.
    Play(375 - 13);
    // The 13 taken off are ten frames of audio, two of the touch and one more. The yes/no test
    // below has no touch and so takes off 11.
    EXPECT_FALSE(page.quiz->bSuccess);
    Play(1);
    ASSERT_TRUE(page.quiz->bSuccess);
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ "success" }));
    int right = PlaceOfName(page, "Father");
    EXPECT_EQ(page.quiz->iIndex, right);
    EXPECT_TRUE(Shown(page.places[right].progress));
    EXPECT_TRUE(page.places[right].progress->GetComponent<engine::ProgressIndicator>()->IsFilling());
    EXPECT_TRUE(page.places[right].light->IsOn());
    // The asked and right pictures go by answer, not by place: index 0 is the father wherever the
    // shuffle put him, while buttons, lights and rings go by place.
    EXPECT_TRUE(Shown(page.right[0]));
    EXPECT_FALSE(Shown(page.asked[0]));
    EXPECT_TRUE(Shown(page.fireworks));

    // Longer than the wait in which a right touch on the last page changes the scene, so staying
    // in AR113 means that no change was started.
    world.world.PlaySeconds(5);
    EXPECT_EQ(world.world.Scenes().ActiveSceneName(), "AR113");
    EXPECT_FALSE(world.world.Log().Contains("completed"));
    EXPECT_FALSE(world.world.Log().Contains("Completed"));
}

TEST_F(QuizTest, AYesNoQuestionInStereoLightsTheRightButtonAndNeverEndsTheLesson)
{
    QuizPage& page = OpenWithPage(true, true);
    // Makes "no" the right answer, so it is the button at place 1 that must light.
    page.question->correctAnswer = false;
    world.Find(page, 13);
    LetPageAudioEnd();
    world.TakePlays();
    Play(375 - 11);
    EXPECT_FALSE(page.question->bSuccess);
    Play(1);
    EXPECT_TRUE(page.question->bSuccess);
    EXPECT_TRUE(page.places[1].light->IsOn());
    EXPECT_FALSE(page.places[0].light->IsOn());
    EXPECT_TRUE(Shown(page.fireworks));
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ "success" }));
    world.world.PlaySeconds(5);
    EXPECT_EQ(world.world.Scenes().ActiveSceneName(), "AR113");
}

TEST_F(QuizTest, AYesNoTouchFillsItsRingAndIsJudgedAfterItsShorterHold)
{
    QuizPage& page = OpenWithPage(false, true);
    page.question->correctAnswer = true;
    world.Find(page, 6);
    LetPageAudioEnd();
    world.TakePlays();

    TouchPlace(page, 1);
    // The choice is stored as soon as the hold begins: place 0 stands for true, place 1 for false.
    // It is compared with correctAnswer only when the hold ends.
    EXPECT_FALSE(page.question->buttonAnswer);
    EXPECT_TRUE(Shown(page.places[1].progress));
    EXPECT_FALSE(Shown(page.places[0].progress));
    // 0.3 s: 15 fixed steps, one of them played with the touch.
    Play(13);
    // One step with the touch and 13 here make 14 of the 15, so nothing has been judged yet.
    EXPECT_TRUE(world.TakePlays().empty());
    Play(1);
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ "fail" }));
    EXPECT_FALSE(Shown(page.places[1].progress));
    EXPECT_FALSE(page.question->bSuccess);
    EXPECT_FALSE(Shown(page.fireworks));

    TouchPlace(page, 0);
    EXPECT_TRUE(page.question->buttonAnswer);
    // Again 15 steps in all: one played with the touch and 14 here.
    Play(14);
    EXPECT_EQ(world.TakePlays(), std::vector<std::string>({ "success" }));
    EXPECT_TRUE(page.question->bSuccess);
    EXPECT_TRUE(Shown(page.right[0]));
    EXPECT_FALSE(Shown(page.asked[0]));
    EXPECT_TRUE(Shown(page.fireworks));
}

TEST_F(QuizTest, WithTwoQuizPagesInViewOnlyTheActivePageTakesTouches)
{
    world.Open(false, [&](engine::Scene& scene) {
        // Room for both pages at once, so adding the second does not move the first.
        pages.reserve(2);
        pages.push_back(ar_test::BuildQuizPage(scene, "4", { -0.5f, 0, 0 }, false));
        pages.push_back(ar_test::BuildQuizPage(scene, "5", { 0.5f, 0, 0 }, true));
    });
    QuizPage& left = pages[0];
    QuizPage& right = pages[1];
    world.Find(left, 6);
    world.Find(right, 7);
    // Finding a page makes it the active one, so the order of the two Find calls decides which
    // page takes touches.
    ASSERT_EQ(TouchController::Instance()->activePage.Get(), right.root) << "the page found last";
    LetPageAudioEnd();

    TouchPlace(left, 0);
    EXPECT_FALSE(left.quiz->b_touchButton);
    EXPECT_FALSE(left.places[0].light->IsOn());
    // The controller notes the button that was hit before the page decides whether to react, so
    // activeBtn alone does not mean that a hold has begun.
    EXPECT_EQ(TouchController::Instance()->activeBtn.Get(), left.places[0].button) << "the hit is still seen";
    TouchPlace(right, 0);
    EXPECT_TRUE(right.question->b_touchButton);

    // The right page leaves the view: the left one is active again once its detector says so.
    Play(20);
    world.Lose(right);
    // Losing the active page leaves none active; the other page does not take over by itself,
    // although it is still in view.
    EXPECT_FALSE(TouchController::Instance()->activePage);
    TouchPlace(left, 0);
    EXPECT_FALSE(left.quiz->b_touchButton) << "no page is active";
    // Set by hand here, in place of the page being found again, to show that the active page is
    // all the left button was waiting for.
    TouchController::Instance()->activePage = left.root->SelfRef();
    TouchPlace(left, 0);
    EXPECT_TRUE(left.quiz->b_touchButton);
}

TEST_F(QuizTest, TouchesOffTheButtonsAreIgnored)
{
    QuizPage& page = OpenWithPage(false);
    world.Find(page, 5);
    LetPageAudioEnd();
    // On an answer picture (no "Button" tag, no collider) and on the bare table.
    world.Touch(*page.answers[0]);
    Play(1);
    world.TouchAt({ 5, 5 });
    Play(1);
    EXPECT_FALSE(page.quiz->b_touchButton);
    // Neither touch hit a button, so the controller has none to remember.
    EXPECT_FALSE(TouchController::Instance()->activeBtn);
    // A closed question takes no hold.
    world.Lose(page);
    // Losing the page closed the question. The page and its places are switched on again by hand
    // and the page made active, so that the button can be hit and only the closed question itself
    // can refuse the hold.
    page.root->SetActive(true);
    for (auto& place : page.places)
    {
        place.group->SetActive(true);
    }
    TouchController::Instance()->activePage = page.root->SelfRef();
    TouchPlace(page, 0);
    EXPECT_FALSE(page.quiz->b_touchButton);
}

// Shows one page 40 times and checks each time that every answer stands at the place its name has
// in the list, so the list and the pictures cannot drift apart.
TEST(QuizShuffleTest, AnswersSwapAmongTheScenesPlacesUnlessTheyAreArrows)
{
    for (bool arrow : { false, true })
    {
        SCOPED_TRACE(arrow ? "arrow page" : "shuffled page");
        QuizWorld lesson;
        std::vector<QuizPage> built;
        lesson.Open(false, [&](engine::Scene& scene) {
            built.push_back(ar_test::BuildQuizPage(scene, "5", { 0, 0, 0 }, false));
            built.back().quiz->isArrowPage = arrow;
        });
        QuizPage& page = built.back();
        // The positions the two answers have when the page is built, in the order of the places.
        // They must match what BuildQuizPage sets.
        const engine::Vector3 places[2] = { { -0.3f, 0.15f, 0 }, { 0.3f, 0.15f, 0 } };
        bool swapped = false;
        for (int shown = 0; shown < 40; ++shown)
        {
            lesson.Find(page, 5);
            for (int i = 0; i < 2; ++i)
            {
                const std::string& name = page.answers[i]->Name();
                int k = static_cast<int>(
                    std::find(page.quiz->stName_List.begin(), page.quiz->stName_List.end(), name) -
                    page.quiz->stName_List.begin());
                // A name not in the list gives the list's size as index. Stopping here keeps the
                // lookups in places within bounds.
                ASSERT_LT(k, 2);
                engine::Vector3 at = page.answers[i]->LocalTransform().localPosition;
                EXPECT_FLOAT_EQ(at.x, places[k].x) << name << " stands at its place";
                EXPECT_FLOAT_EQ(at.y, places[k].y);
                // Once true it stays true: a single swap in any of the rounds is enough.
                swapped = swapped || k != i;
            }
            // The page has to leave the view so that the next Find shows it anew, which is when
            // the answers may be shuffled.
            lesson.Lose(page);
        }
        // 40 fair shuffles of two all keeping the order: odds of 2^-40.
        EXPECT_EQ(swapped, !arrow);
    }
}

// Reset is called directly, with the page still in view, so the question has to reopen without
// being found again.
TEST_F(QuizTest, ResetBringsTheQuestionBackAfterAnAnswer)
{
    QuizPage& page = OpenWithPage(false, false, true);
    world.Find(page, 5);
    LetPageAudioEnd();
    TouchPlace(page, 0);
    Play(25);
    ASSERT_TRUE(page.quiz->bSuccess);
    page.quiz->Reset();
    EXPECT_FALSE(page.quiz->bSuccess);
    EXPECT_FALSE(Shown(page.fireworks));
    EXPECT_TRUE(Shown(page.asked[0]));
    EXPECT_FALSE(Shown(page.right[0]));
    // The touch only starts a hold. That it is accepted is enough, since an answered question
    // would ignore it.
    TouchPlace(page, 0);
    EXPECT_TRUE(page.quiz->b_touchButton) << "the question takes an answer again";
}

TEST_F(QuizTest, FireworksGoAfterTheirTimeAndRestartFullWhenShownAgain)
{
    QuizPage& page = OpenWithPage(false);
    auto* fireworks = page.fireworks->GetComponent<Fireworks>();
    // Set before the object is first switched on, so that the countdown starts from this value.
    fireworks->fTotalTIme = 1;
    // The countdown goes by the fixed step per frame, whatever the frame's time: 1 s is 50
    // frames (and one more to see it below zero) even at 30 frames a second.
    page.fireworks->SetActive(true);
    // 30 frames take 30 x 0.02 = 0.6 s off the countdown, leaving 0.4 s when the fireworks are
    // hidden.
    world.world.Play(30, 1.0f / 30);
    page.fireworks->SetActive(false);
    EXPECT_FLOAT_EQ(fireworks->fTmpTime, 1);
    page.fireworks->SetActive(true);
    // Had the countdown gone on from 0.4 s, it would have ended after about 20 of these frames;
    // counted by frame time, 50 frames would be 1.67 s and it would have ended as well.
    world.world.Play(50, 1.0f / 30);
    EXPECT_TRUE(Shown(page.fireworks)) << "restarted from the full time";
    world.world.Play(2, 1.0f / 30);
    EXPECT_FALSE(Shown(page.fireworks));
    EXPECT_FALSE(fireworks->bStart);
}

TEST(CongratCtrlTest, HidesItsTextsAndObjectsWhenTheSceneStarts)
{
    engine::testing::TestWorld world;
    std::vector<engine::Object*> parts;
    world.Scenes().Register("End", [&](engine::Scene& scene) {
        auto& congrat = scene.CreateObject("CongratCtrl").AddComponent<CongratCtrl>();
        for (const char* name : { "WellDone", "GetStar", "Star", "Mask" })
        {
            // Filled while the scene loads, in the order of the names: the two texts come first,
            // then the star and the mask. The indices below rely on that order.
            parts.push_back(&scene.CreateObject(name));
        }
        congrat._welldone_txt = parts[0]->AddComponent<engine::Label>().SelfRef<engine::Label>();
        congrat._getstar_txt = parts[1]->AddComponent<engine::Label>().SelfRef<engine::Label>();
        congrat._star_obj = parts[2]->SelfRef();
        congrat._mask_obj = parts[3]->SelfRef();
    });
    world.Load("End");
    // One frame, so that the controller's start has run; it is what hides the four parts.
    world.Play(1);
    for (engine::Object* part : parts)
    {
        // Checks each object's own flag, so a part hidden merely through a parent would not pass.
        EXPECT_FALSE(part->IsActiveSelf()) << part->Name();
    }
}

} // namespace
