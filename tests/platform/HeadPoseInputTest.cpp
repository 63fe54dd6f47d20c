#include "platform/xr/HeadPoseInput.h"

#include "platform/testing/TestWorld.h"
#include "platform/xr/HeadPose.h"
#include "platform/xr/HeadPoseFollower.h"

#include <gtest/gtest.h>

namespace {

using Kind = engine::InputEvent::Kind;

// A VR scene's head: a rig with the input, a camera that follows the pose.
class HeadPoseInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.Scenes().Register("VR", [this](engine::Scene& scene) {
            engine::Object& rig = scene.CreateObject("Rig");
            control = &rig.AddComponent<engine::HeadPoseInput>();
            head = &rig.CreateChild("Head");
            head->AddComponent<engine::HeadPoseFollower>();
        });
        world.Load("VR");
    }

    engine::HeadPose& Pose() { return engine::HeadPose::Of(world.GetRuntime()); }

    engine::testing::TestWorld world;
    // Both pointers stay null until the registered builder has run. The scene owns what they point
    // to, and the tests use them only after playing frames.
    engine::HeadPoseInput* control { nullptr };
    engine::Object* head { nullptr };
};

// How long a key stays down (in frames of 1/60 s) against how far the head turns: a tap is one
// step, a hold adds the steady rate for the time past a tap's 0.3 s.
struct KeyHoldCase
{
    int frames;
    float degrees;
};

TEST_F(HeadPoseInputTest, AnArrowKeyTappedTurnsOneStepAndHeldTurnsAtItsRate)
{
    const KeyHoldCase cases[] = {
        // Down and up in one frame, a tap of 0.1 s, one just short of a hold.
        { 0, 5 },
        { 6, 5 },
        { 18, 5 },
        // Held 29 frames: the ten frames after 0.3 s at 1.5 degrees each.
        { 29, 5 + 10 * 1.5f },
        // Released in the 120th frame: 101 frames past the tap.
        { 120, 5 + 101 * 1.5f },
    };
    for (const KeyHoldCase& item : cases)
    {
        Pose().Set(0, 0);
        world.Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Right });
        world.Input().Queue(item.frames, { .kind = Kind::KeyUp, .key = engine::Key::Right });
        world.Play(item.frames + 5, 1.0f / 60);
        EXPECT_NEAR(Pose().YawDegrees(), item.degrees, 1e-3f) << item.frames << " frames";
        EXPECT_FLOAT_EQ(Pose().PitchDegrees(), 0);
    }
}

TEST_F(HeadPoseInputTest, HeldArrowKeysTurnBothWaysAtOnceAndTheCameraFollows)
{
    world.Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Left });
    world.Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Down });
    world.Input().Queue(29, { .kind = Kind::KeyUp, .key = engine::Key::Left });
    world.Input().Queue(29, { .kind = Kind::KeyUp, .key = engine::Key::Down });
    world.Play(40, 1.0f / 60);
    EXPECT_NEAR(Pose().YawDegrees(), -20, 1e-3f);
    EXPECT_NEAR(Pose().PitchDegrees(), -20, 1e-3f);
    engine::Vector3 forward = head->Forward();
    EXPECT_LT(forward.x, 0) << "turned left";
    EXPECT_LT(forward.y, 0) << "looking down";

    world.Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Up });
    world.Input().Queue(119, { .kind = Kind::KeyUp, .key = engine::Key::Up });
    world.Play(120, 1.0f / 60);
    EXPECT_FLOAT_EQ(Pose().PitchDegrees(), engine::HeadPose::kMaxPitchDegrees) << "held at straight up";
}

TEST_F(HeadPoseInputTest, ADragAcrossTheWindowTurnsHalfRoundAndOneDownItHalfOfThatAndAMoveAloneNothing)
{
    world.GetRuntime().GetScreen().SetSize(1000, 600);
    world.Input().Queue({ .kind = Kind::MouseMove, .position = { 100, 100 } });
    world.Input().Queue(1, { .kind = Kind::MouseMove, .position = { 200, 150 } });
    world.Play(3);
    EXPECT_EQ(Pose().Revision(), 0u);

    // Right by a fifth of the width, up by a tenth of the height, over two frames.
    world.Input().Queue({ .kind = Kind::MouseDown, .position = { 200, 150 } });
    world.Input().Queue(1, { .kind = Kind::MouseMove, .position = { 250, 170 } });
    world.Input().Queue(2, { .kind = Kind::MouseMove, .position = { 400, 210 } });
    world.Input().Queue(3, { .kind = Kind::MouseUp, .position = { 400, 210 } });
    world.Input().Queue(4, { .kind = Kind::MouseMove, .position = { 900, 500 } });
    world.Play(6);
    EXPECT_NEAR(Pose().YawDegrees(), 36, 1e-3f);
    EXPECT_NEAR(Pose().PitchDegrees(), 9, 1e-3f);

    // The right button turns nothing.
    world.Input().Queue(
        { .kind = Kind::MouseDown, .position = { 400, 210 }, .mouseButton = engine::MouseButton::Right });
    world.Input().Queue(1, { .kind = Kind::MouseMove, .position = { 900, 500 } });
    world.Play(3);
    EXPECT_NEAR(Pose().YawDegrees(), 36, 1e-3f);
}

TEST_F(HeadPoseInputTest, TheRightStickTurnsByHowFarItLeans)
{
    world.Input().Queue({ .kind = Kind::RightStick, .position = { 0.5f, -1 } });
    world.Input().Queue(30, { .kind = Kind::RightStick, .position = { 0, 0 } });
    world.Play(40, 1.0f / 60);
    EXPECT_NEAR(Pose().YawDegrees(), 0.5f * 90 * 0.5f, 1e-3f);
    EXPECT_NEAR(Pose().PitchDegrees(), -90 * 0.5f, 1e-3f);
}

TEST_F(HeadPoseInputTest, AGyroscopeTurnsTheHeadByItsRatesUntilItStops)
{
    world.Input().Queue({ .kind = Kind::Gyroscope, .rate = { 6, -30, 0 } });
    // A reading stays in force until the next one, so an explicit zero is needed to stop the turn.
    // By then yaw is -29.5 degrees and pitch 5.9.
    world.Input().Queue(59, { .kind = Kind::Gyroscope, .rate = { 0, 0, 0 } });
    world.Play(80, 1.0f / 60);
    // 59 frames at the first reading, then still.
    EXPECT_NEAR(Pose().YawDegrees(), -30 * 59 / 60.0f, 1e-3f);
    EXPECT_NEAR(Pose().PitchDegrees(), 6 * 59 / 60.0f, 1e-3f);

    // The yaw rate of 90 queued next would show at once if readings were still applied.
    control->useGyroscope = false;
    world.Input().Queue({ .kind = Kind::Gyroscope, .rate = { 0, 90, 0 } });
    world.Play(10);
    EXPECT_NEAR(Pose().YawDegrees(), -30 * 59 / 60.0f, 1e-3f) << "switched off";
}

} // namespace
