/*
 * Turns a simulated head towards interactive objects, plays frames of chosen lengths and checks
 * the fills, clicks, tints and log lines that result. A test builds its target with Button, aims
 * with LookAt or LookAway and then plays at least one frame, because a change of gaze is only
 * noticed during an update. Each Probe writes to the journal shared through GazeFixture and counts
 * its own clicks. GazeCtrlFixture adds a controller started by hover calls, and the tests that
 * expect or rule out its selection switch the pointer off, leaving one source of clicks.
 */
#include "VrWorld.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "vr/BaseInteraction.h"
#include "vr/GazeCtrl.h"
#include "vr/GazePointer.h"
#include "vr/SelectChar.h"
#include "vr/TouchCtrl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using vr_test::VrWorld;

// Records what the gaze tells it, and counts its clicks.
class Probe : public BaseInteraction
{
public:
    void OnCharSelect() override { ++clicks; }
    void OnEnter() override
    {
        // The base still runs, so Probe adds a record to the real reaction to the gaze instead of
        // replacing it.
        BaseInteraction::OnEnter();
        (*journal).push_back("enter " + GetObject().Name());
    }
    void OnLeave() override
    {
        BaseInteraction::OnLeave();
        (*journal).push_back("leave " + GetObject().Name());
    }

    // Dwell clicks only; a trigger press is counted by the separate ClickCounter on the same
    // object.
    int clicks { 0 };
    // Not owned: Button points it at the fixture's journal. OnEnter and OnLeave use it unchecked,
    // so a Probe made any other way needs it set before the gaze can reach it.
    std::vector<std::string>* journal { nullptr };
};

struct GazeFixture : ::testing::Test
{
    VrWorld vr;
    std::vector<std::string> journal;

    // An animated button (a filling image and one tinted picture) in front of the head.
    Probe& Button(const std::string& name, engine::Vector3 position, bool animated = true)
    {
        engine::Object& object = vr.Step(name, position);
        auto& probe = object.AddComponent<Probe>();
        probe.journal = &journal;
        probe._isAnimatedButton = animated;
        auto& filling = object.CreateChild("Filling").AddComponent<engine::Image>();
        probe.BackgroundFilling = filling.SelfRef<engine::Image>();
        auto& picture = object.CreateChild("Picture").AddComponent<engine::Image>();
        probe.ButtonImages.push_back(picture.SelfRef<engine::Image>());
        // Activation comes last, so that whatever runs when the object is switched on finds the
        // flag, the filling and the picture already set.
        object.SetActive(true);
        return probe;
    }
    // Reads the image and not Probe's own _filling, so a value that is computed but never handed
    // to the image makes the test fail.
    static float Fill(const Probe& probe) { return probe.BackgroundFilling->FillAmount(); }
    // Frames of these lengths, in order.
    void Frames(std::initializer_list<float> lengths)
    {
        // A leading length of 0 lets the gaze arrive without adding dwell time, so the lengths
        // after it sum to exactly the time dwelt.
        for (float length : lengths)
        {
            vr.World().Play(1, length);
        }
    }
};

// The expected fill is not clamped: one frame of 1.5 s ends at 1.5. Once the click has happened
// the fill stands still, so 0.5 + 0.5 followed by 2 s more stays at 1.0.
struct DwellCase
{
    const char* what;
    std::vector<float> frames;
    int clicks;
    float fill;
};

TEST_F(GazeFixture, AnimatedButtonClicksOnceWhenTheGazeHasStayedOneSecond)
{
    const std::vector<DwellCase> cases {
        { "0.99 s", { 0.5f, 0.49f }, 0, 0.99f },
        { "exactly 1 s", { 0.5f, 0.5f }, 1, 1.0f },
        { "a quarter", { 0.25f }, 0, 0.25f },
        { "a long frame", { 1.5f }, 1, 1.5f },
        { "staying on after the click", { 0.5f, 0.5f, 0.5f, 0.5f, 1.0f }, 1, 1.0f },
    };
    for (const auto& c : cases)
    {
        Probe& button = Button(std::string("Button ") + c.what, { 0, 0, 2 });
        vr.LookAt(button.GetObject());
        // The frame that brings the gaze: OnEnter, and the first dwell step in the same update.
        vr.World().Play(1, 0);
        // Checked before any time is counted, so a missed target is reported as such and not as a
        // wrong click count.
        ASSERT_EQ(vr.Pointer().GazedObject(), &button) << c.what;
        for (float length : c.frames)
        {
            vr.World().Play(1, length);
        }
        EXPECT_EQ(button.clicks, c.clicks) << c.what;
        EXPECT_NEAR(button._filling, c.fill, 1e-5) << c.what;
        EXPECT_NEAR(Fill(button), c.fill, 1e-5) << c.what << ": the image is given the computed fill";
        vr.LookAway();
        vr.World().Play(1, 0.01f);
        EXPECT_EQ(Fill(button), 0) << c.what << ": leaving empties the fill";
        // -1 means that no dwell is running, as opposed to 0, a dwell that has just begun.
        EXPECT_EQ(button._timer, -1) << c.what;
        // The next case puts its button in the same place, so this one is removed and a frame
        // played before the loop goes on.
        vr.GetRuntime().Destroy(button.GetObject());
        vr.World().Play(1, 0.01f);
    }
}

TEST_F(GazeFixture, FillRisesLinearlyAndTintFollowsFocus)
{
    Probe& button = Button("Start", { 0, 0, 2 });
    vr.World().Play(1, 0.01f);
    EXPECT_EQ(button.ButtonImages[0]->GetColor(), BaseInteraction::kIdleColour) << "grey when enabled";
    vr.LookAt(button.GetObject());
    // A frame of no length: the tint has to change on arrival, before there is any progress to
    // show.
    vr.World().Play(1, 0);
    EXPECT_EQ(button.ButtonImages[0]->GetColor(), BaseInteraction::kFocusColour);
    EXPECT_TRUE(vr.World().Log().Contains("Enter"));
    for (int quarter = 1; quarter <= 3; ++quarter)
    {
        vr.World().Play(1, 0.25f);
        // Each step adds a quarter of the one-second dwell, giving 0.25, 0.5 and 0.75; stopping
        // there keeps the click count at 0.
        EXPECT_NEAR(Fill(button), 0.25f * static_cast<float>(quarter), 1e-5);
    }
    vr.LookAway();
    vr.World().Play(1, 0.01f);
    EXPECT_EQ(button.ButtonImages[0]->GetColor(), BaseInteraction::kIdleColour);
    EXPECT_TRUE(vr.World().Log().Contains("Leave"));
    EXPECT_EQ(button.clicks, 0);
}

TEST_F(GazeFixture, PlainObjectsDwellHalfASecondAndPlainSelectCharOneSecond)
{
    Probe& plain = Button("Plain", { 0, 0, 2 }, false);
    vr.LookAt(plain.GetObject());
    // 0.25 + 0.125 = 0.375 s is still short of the half second; the next 0.125 s reaches it
    // exactly. These lengths are exact in binary, so rounding cannot shift the boundary.
    Frames({ 0, 0.25f, 0.125f });
    EXPECT_EQ(plain.clicks, 0);
    Frames({ 0.125f });
    EXPECT_EQ(plain.clicks, 1) << "0.5 s unless configured";
    // The image is still at 1 because nothing wrote to it; a progress display would have gone
    // through smaller values.
    EXPECT_EQ(plain.BackgroundFilling->FillAmount(), 1) << "a plain object shows no progress";

    Probe& configured = Button("Configured", { 1, 0, 2 }, false);
    configured.TimeBeforeClickWithoutAnimation = 0.2f;
    vr.LookAt(configured.GetObject());
    Frames({ 0, 0.2f });
    EXPECT_EQ(configured.clicks, 1);

    engine::Object& answer = vr.Target("Answer", { -1, 0, 2 });
    auto& choice = answer.AddComponent<SelectChar>();
    choice.TimeBeforeClickWithoutAnimation = 0.2f;
    vr.LookAt(answer);
    Frames({ 0, 0.5f });
    // The configured 0.2 s passed long ago, yet the timer still stands at the full 0.5 s of
    // gazing, so the dwell is not over.
    EXPECT_NEAR(choice._timer, 0.5f, 1e-5) << "a SelectChar dwells 1 s whatever is configured";
}

TEST_F(GazeFixture, SweepFromOneButtonToAnotherLeavesTheFirstBeforeEnteringTheSecond)
{
    Probe& a = Button("A", { -1, 0, 2 });
    Probe& b = Button("B", { 1, 0, 2 });
    vr.LookAt(a.GetObject());
    Frames({ 0.1f });
    vr.LookAt(b.GetObject());
    Frames({ 0.1f });
    // The match is exact, so a repeated enter would fail too. Leaving A and entering B both happen
    // within the second frame, and B has no leave because the gaze is still on it.
    EXPECT_THAT(journal, ElementsAre("enter A", "leave A", "enter B"));
    EXPECT_EQ(vr.Pointer().GazedObject(), &b);
    EXPECT_TRUE(vr.World().Log().Contains("Probe")) << "the class of the new object is logged";
}

// A pointer-click handler beside the button, as a scene binding.
class ClickCounter : public engine::Component, public engine::PointerClickHandler
{
public:
    void OnPointerClick(const engine::PointerEvent& event) override
    {
        ++clicks;
        where = event.worldPressPosition;
    }
    // Kept apart from Probe's count, which lets the trigger test see one press here and no dwell
    // click there.
    int clicks { 0 };
    engine::Vector3 where;
};

TEST_F(GazeFixture, TriggerClicksTheHandlerAndCancelsTheDwellUntilTheGazeReturns)
{
    Probe& button = Button("Start", { 0, 0, 2 });
    auto& handler = button.GetObject().AddComponent<ClickCounter>();
    vr.LookAt(button.GetObject());
    Frames({ 0, 0.5f });
    EXPECT_NEAR(Fill(button), 0.5f, 1e-5);
    vr.World().Input().Queue(
        { .kind = engine::InputEvent::Kind::ViewerButtonDown, .button = engine::ViewerButton::Trigger });
    vr.World().Input().Queue(
        1, { .kind = engine::InputEvent::Kind::ViewerButtonUp, .button = engine::ViewerButton::Trigger });
    Frames({ 0.01f });
    EXPECT_EQ(handler.clicks, 1);
    // The button's centre is at z = 2 and the expected point at 1.95, so the event has to carry
    // the hit on the front face and not the object's position.
    EXPECT_NEAR(handler.where.z, 2 - 0.05f, 1e-4) << "pressed where the gaze met the box";
    EXPECT_EQ(Fill(button), 0) << "the trigger resets the fill";
    // 0.5 + 0.6 = 1.1 s would be enough for a full dwell if the trigger had not cancelled it.
    Frames({ 0.5f, 0.6f });
    EXPECT_EQ(button.clicks, 0) << "no dwell while the gaze stays";
    EXPECT_EQ(Fill(button), 0);
    vr.LookAway();
    // The absence needs a frame of its own: without it the pointer would never see the gaze leave,
    // and the dwell would stay cancelled.
    Frames({ 0.01f });
    vr.LookAt(button.GetObject());
    Frames({ 0, 1.0f });
    EXPECT_EQ(button.clicks, 1) << "back again, it fills and clicks";
}

TEST_F(GazeFixture, RingFillsWhileAnUnansweredSelectCharHasTheGaze)
{
    // A second pointer made after the ring exists finds it by name.
    auto& pointerObject = vr.Rig().CreateChild("Pointer");
    // The pointer looks for this exact name, so the spelling has to stay.
    auto& ringObject = pointerObject.CreateChild("boarder");
    auto& ring = ringObject.AddComponent<engine::Image>();
    auto& pointer = pointerObject.AddComponent<Interactions::GazePointer>();
    ASSERT_EQ(pointer.loadingRound.Get(), &ring);
    EXPECT_FALSE(ringObject.IsActiveSelf()) << "hidden at creation";
    // Only the component goes; its object and the ring stay, and the ring is handed to the world's
    // own pointer.
    vr.GetRuntime().Destroy(pointer);
    vr.Pointer().loadingRound = ring.SelfRef<engine::Image>();

    engine::Object& answer = vr.Target("Answer", { 0, 0, 2 });
    answer.AddComponent<SelectChar>();
    // Static, so shared by every SelectChar and kept between tests: it is set here at the start
    // and put back at the end.
    SelectChar::isAnswered = false;
    vr.LookAt(answer);
    Frames({ 0, 0.5f });
    EXPECT_TRUE(ringObject.IsActiveSelf());
    EXPECT_NEAR(ring.FillAmount(), 0.5f, 1e-5);
    // 0.5 + 0.6 = 1.1 s, just past the one-second dwell.
    Frames({ 0.6f });
    EXPECT_FALSE(ringObject.IsActiveSelf()) << "the ring stops once its second is over";

    vr.LookAway();
    Frames({ 0.01f });
    SelectChar::isAnswered = true;
    vr.LookAt(answer);
    Frames({ 0, 0.5f });
    EXPECT_FALSE(ringObject.IsActiveSelf()) << "no ring once the right answer is given";
    EXPECT_EQ(vr.Pointer().GazedObject()->GetObject().Name(), "Answer") << "focus and dwell all the same";
    SelectChar::isAnswered = false;
}

struct GazeCtrlFixture : GazeFixture
{
    GazeCtrl* gaze { nullptr };
    engine::Image* ring { nullptr };

    void SetUp() override
    {
        gaze = &vr.Rig().AddComponent<GazeCtrl>();
        ring = &vr.Rig().CreateChild("Ring").AddComponent<engine::Image>();
        gaze->boarder = ring->SelfRef<engine::Image>();
        // Half a second is ten frames of 0.05 s, the unit in which the tests below count.
        gaze->l_time = 0.5f;
    }
    // Hovers for the dwell and the frame after it.
    void Hover()
    {
        gaze->OnHoverEnterInteractor();
        // 12 x 0.05 = 0.6 s: ten frames fill the dwell, and two more leave room for the selection
        // that follows it.
        vr.World().Play(12, 0.05f);
    }
};

TEST_F(GazeCtrlFixture, SelectsWhatLiesAheadOnTheInteractionLayerAfterTheDwell)
{
    EXPECT_EQ(vr.GetRuntime().GetScreen().SleepTimeout(), engine::Screen::kNeverSleep);
    // Only the hover's dwell may click: the pointer's own is off.
    vr.Pointer().SetEnabled(false);
    Probe& button = Button("Switch", { 0, 0, 2 });
    button.GetObject().SetLayer(engine::Physics::NameToLayer("Interaction"));
    vr.LookAt(button.GetObject());
    gaze->OnHoverEnterInteractor();
    vr.World().Play(10, 0.05f);
    EXPECT_EQ(button.clicks, 0) << "the dwell, then one more frame";
    vr.World().Play(2, 0.05f);
    // The same text is looked for in the test that leaves early, where its absence shows that no
    // selection was made.
    EXPECT_TRUE(vr.World().Log().Contains("-dfdfd-"));
    EXPECT_EQ(button.clicks, 1) << "the selection reached the object";
    // Another full second, twice the dwell: a new selection takes a new OnHoverEnterInteractor
    // call.
    vr.World().Play(20, 0.05f);
    EXPECT_EQ(button.clicks, 1) << "one hover, one selection";
    EXPECT_EQ(gaze->_gazedAtObject.Get(), &button.GetObject());
    EXPECT_FALSE(ring->GetObject().IsActiveSelf());
}

TEST_F(GazeCtrlFixture, OutsideTheLayerOrOutOfReachSelectsNothingAndLeavesTheRingFull)
{
    struct Case
    {
        const char* what;
        engine::Vector3 position;
        int layer;
    };
    // Each case breaks one condition only: the first is within reach on the wrong layer, the
    // second on the right layer but one unit too far.
    const std::vector<Case> cases {
        { "default layer", { 0, 0, 2 }, 0 },
        { "beyond 100 units", { 0, 0, 101 }, engine::Physics::NameToLayer("Interaction") },
    };
    vr.Pointer().SetEnabled(false);
    for (const auto& c : cases)
    {
        Probe& button = Button(c.what, c.position);
        button.GetObject().SetLayer(c.layer);
        vr.LookAt(button.GetObject());
        Hover();
        EXPECT_EQ(button.clicks, 0) << c.what;
        EXPECT_FALSE(gaze->_gazedAtObject) << c.what;
        EXPECT_TRUE(ring->GetObject().IsActiveSelf()) << c.what;
        EXPECT_GE(ring->FillAmount(), 1.0f) << c.what << ": full (the sum of the frames may pass 1)";
        vr.GetRuntime().Destroy(button.GetObject());
        // Ends this hover, so that the next case starts its dwell from nothing.
        gaze->OnHoverExitInteractor();
        vr.World().Play(1, 0.05f);
    }
}

TEST_F(GazeCtrlFixture, LeavingBeforeTheDwellEndsSelectsNothing)
{
    vr.Pointer().SetEnabled(false);
    Probe& button = Button("Switch", { 0, 0, 2 });
    button.GetObject().SetLayer(engine::Physics::NameToLayer("Interaction"));
    vr.LookAt(button.GetObject());
    gaze->OnHoverEnterInteractor();
    // 5 x 0.05 = 0.25 s is half the dwell. The 20 frames after the exit would finish it twice over
    // if the hover were still counting.
    vr.World().Play(5, 0.05f);
    gaze->OnHoverExitInteractor();
    // No frame is played in between, so the exit call itself has to hide the ring.
    EXPECT_FALSE(ring->GetObject().IsActiveSelf());
    vr.World().Play(20, 0.05f);
    EXPECT_EQ(button.clicks, 0);
    EXPECT_FALSE(vr.World().Log().Contains("-dfdfd-"));
}

TEST_F(GazeFixture, TouchButtonOnlyLogs)
{
    auto& touch = vr.GetRuntime().CreateObject("Touch").AddComponent<TouchCtrl>();
    touch.OnClickBtn();
    EXPECT_TRUE(vr.World().Log().Contains("Onclick"));
}

} // namespace
