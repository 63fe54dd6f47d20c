/*
 * Feeds queued keyboard, mouse and gyroscope events into a small VR scene, plays a number of
 * frames and reads the resulting head pose. Events go from the test world's input queue to the
 * rig's input component, which turns the pose shared through the runtime, and the follower on the
 * child object takes its direction from that pose. Queued frame offsets count from the next frame
 * to be played, so a test can queue, play and queue again.
 */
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

TEST_F(HeadPoseInputTest, HeldArrowKeysTurnAtTheirRateAndTheCameraFollows)
{
    world.Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Right });
    world.Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Down });
    world.Input().Queue(29, { .kind = Kind::KeyUp, .key = engine::Key::Right });
    world.Input().Queue(29, { .kind = Kind::KeyUp, .key = engine::Key::Down });
    world.Play(40, 1.0f / 60);
    // Held for 29 frames of 1/60 s (released in the 30th) at 90 degrees a second.
    EXPECT_NEAR(Pose().YawDegrees(), 29 * 1.5f, 1e-3f);
    EXPECT_NEAR(Pose().PitchDegrees(), -29 * 1.5f, 1e-3f);
    engine::Vector3 forward = head->Forward();
    EXPECT_GT(forward.x, 0) << "turned right";
    EXPECT_LT(forward.y, 0) << "looking down";

    // Pitch starts at -43.5 degrees here. 99 frames at 1.5 degrees would bring it to 105, so the
    // key is held long enough to run into the limit.
    world.Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Up });
    world.Input().Queue(99, { .kind = Kind::KeyUp, .key = engine::Key::Up });
    world.Play(100, 1.0f / 60);
    EXPECT_FLOAT_EQ(Pose().PitchDegrees(), engine::HeadPose::kMaxPitchDegrees) << "held at straight up";
}

TEST_F(HeadPoseInputTest, DraggingWithTheButtonHeldLooksTheWayTheMouseMovesAndAMoveWithoutItDoesNothing)
{
    world.Input().Queue({ .kind = Kind::MouseMove, .position = { 100, 100 } });
    world.Input().Queue(1, { .kind = Kind::MouseMove, .position = { 200, 150 } });
    world.Play(3);
    // A revision still at zero shows that the pose was never written, which is stricter than
    // finding its angles unchanged.
    EXPECT_EQ(Pose().Revision(), 0u);

    world.Input().Queue({ .kind = Kind::MouseDown, .position = { 200, 150 } });
    world.Input().Queue(1, { .kind = Kind::MouseMove, .position = { 250, 170 } });
    world.Input().Queue(2, { .kind = Kind::MouseMove, .position = { 300, 160 } });
    world.Input().Queue(3, { .kind = Kind::MouseUp, .position = { 300, 160 } });
    // This move comes after the release, so only the way from (200, 150) to (300, 160) counts: 100
    // pixels of yaw and 10 of pitch.
    world.Input().Queue(4, { .kind = Kind::MouseMove, .position = { 500, 500 } });
    world.Play(6);
    EXPECT_NEAR(Pose().YawDegrees(), 100 * engine::HeadPoseInput::kDragDegreesPerPixel, 1e-4f);
    EXPECT_NEAR(Pose().PitchDegrees(), 10 * engine::HeadPoseInput::kDragDegreesPerPixel, 1e-4f);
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
