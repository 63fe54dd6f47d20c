/*
 * Pushes stick, key, wheel and mouse events into an SDL queue and checks what the input model
 * reports once a frame is played. The fixture makes the queue the runtime's input source and keeps
 * a handle to push through. Pushed events become visible only with the next frame, and events
 * pushed together are read in that same frame.
 */
#include "platform/host/SdlEventQueue.h"

#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A run without a window reads SDL's queue through a queue of its own: what is pushed comes out
// as the input model's events, as from a desktop.
class SdlEventQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queue = engine::SdlEventQueue::Open(world.GetRuntime());
        world.GetRuntime().SetInputSource(queue);
    }

    engine::testing::TestWorld world;
    std::shared_ptr<engine::SdlEventQueue> queue;
};

struct StickCase
{
    engine::Vector2 pushed;
    engine::Vector2 read;
};

TEST_F(SdlEventQueueTest, TheRightStickLeansFromMinusOneToOneWithItsRestingSlackTakenOut)
{
    const engine::Input& input = world.GetRuntime().GetInput();
    // Slack is taken off each axis and the rest stretched back to full range. The values fit a
    // slack of 0.15: 0.575 gives (0.575 - 0.15) / (1 - 0.15) = 0.5, while 0.1 and 0.12 fall inside
    // it and read 0.
    for (const StickCase& item :
         { StickCase { { 0.1f, -0.12f }, { 0, 0 } }, StickCase { { 1, -1 }, { 1, -1 } },
           StickCase { { -0.575f, 0.575f }, { -0.5f, 0.5f } }, StickCase { { 0, 0 }, { 0, 0 } } })
    {
        queue->PushRightStick(item.pushed);
        world.Play(1);
        EXPECT_NEAR(input.RightStick().x, item.read.x, 1e-3f) << item.pushed.x;
        EXPECT_NEAR(input.RightStick().y, item.read.y, 1e-3f) << item.pushed.y << " (up is positive)";
    }
}

TEST_F(SdlEventQueueTest, KeysCarryTheirModifiersAndTheModifierKeysAreKeysOfTheirOwn)
{
    const engine::Input& input = world.GetRuntime().GetInput();
    ASSERT_TRUE(queue->PushKey("Left Shift", engine::kShift, true));
    ASSERT_TRUE(queue->PushKey("=", engine::kShift, true));
    world.Play(1);
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Plus)) << "+ shares its key with =";
    EXPECT_TRUE(input.GetKey(engine::Key::Shift));
    EXPECT_TRUE(input.HasModifier(engine::kShift));
    EXPECT_FALSE(input.HasModifier(engine::kControl));
    ASSERT_TRUE(queue->PushKey("=", engine::kShift, false));
    ASSERT_TRUE(queue->PushKey("Left Shift", engine::kNoModifier, false));
    // No Control or Alt key was pushed, so the modifiers read below come from the mask this event
    // carries.
    ASSERT_TRUE(queue->PushKey("Keypad -", engine::kControl | engine::kAlt, true));
    world.Play(1);
    EXPECT_FALSE(input.GetKey(engine::Key::Shift));
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Minus));
    EXPECT_EQ(input.Modifiers(), engine::kControl | engine::kAlt);
    EXPECT_FALSE(queue->PushKey("NoSuchKey", engine::kNoModifier, true));
}

TEST_F(SdlEventQueueTest, AWheelNotchAndAPressWithItsReleaseArriveWhereTheyWerePushed)
{
    const engine::Input& input = world.GetRuntime().GetInput();
    queue->PushWheel({ 200, 100 }, 2);
    world.Play(1);
    EXPECT_FLOAT_EQ(input.WheelDelta(), 2);
    EXPECT_EQ(input.MousePosition(), (engine::Vector2 { 200, 100 }));
    world.Play(1);
    EXPECT_FLOAT_EQ(input.WheelDelta(), 0) << "a frame's notches only";

    queue->PushMouseButton({ 300, 400 }, engine::MouseButton::Left, true);
    world.Play(1);
    EXPECT_TRUE(input.GetMouseButtonDown());
    // The pointer moves 4 and 5 pixels, about 6.4 in all, which is still within the slack.
    queue->PushMouseMotion({ 304, 395 }, engine::SdlEventQueue::ButtonMask(engine::MouseButton::Left));
    queue->PushMouseButton({ 304, 395 }, engine::MouseButton::Left, false);
    world.Play(1);
    EXPECT_TRUE(input.GetMouseClick()) << "a few pixels of slack still make a click";
    queue->PushMouseButton({ 300, 400 }, engine::MouseButton::Left, true);
    // The pointer goes 40 pixels away and returns to where it was pressed. Comparing only press
    // and release positions would call this a click, so the movement in between has to count.
    queue->PushMouseMotion({ 340, 400 }, engine::SdlEventQueue::ButtonMask(engine::MouseButton::Left));
    queue->PushMouseMotion({ 300, 400 }, engine::SdlEventQueue::ButtonMask(engine::MouseButton::Left));
    queue->PushMouseButton({ 300, 400 }, engine::MouseButton::Left, false);
    world.Play(1);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseClick()) << "a drag that came back is still a drag";
}

} // namespace
