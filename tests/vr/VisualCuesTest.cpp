/*
 * Checks the cues that guide a player's eye: an object that swells, a coin that flies to the
 * player, a badge that points to a target off the view, and a pair of turning arrows. Each test
 * builds its objects in a fresh VrWorld, starts the cue by a call or by activating its object,
 * plays a set time and compares scale, angle or visibility. Objects that act on activation are
 * kept inactive until their references are set. Many tests use frames of 1/64 s, which floating
 * point holds exactly, so that frame times add up without rounding.
 */
#include "VrWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "vr/Collectable.h"
#include "vr/FollowingHeader.h"
#include "vr/Highlight.h"
#include "vr/RotatingArrow.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using vr_test::VrWorld;

// The angle of a turn about the forward axis, in degrees, -180..180.
float RollDegrees(const engine::Object& object)
{
    // Follows where the turn takes the right axis: a quarter turn moves (1, 0, 0) to (0, 1, 0),
    // and atan2(1, 0) gives 90. The rotation is the local one, so a turn of the parent does not
    // count.
    engine::Vector3 right = object.LocalTransform().localRotation * engine::Vector3::Right();
    return std::atan2(right.y, right.x) * engine::kRadToDeg;
}

struct CuesFixture : ::testing::Test
{
    VrWorld vr;
};

TEST_F(CuesFixture, ScaleAndResetGrowsTowardsTheFactorThenReturnsToThePresentSize)
{
    engine::Object& object = vr.GetRuntime().CreateObject("Star");
    // Set before Highlight is added, so the initial and the present size are both 2 here and the
    // peak is 2 * 1.5 = 3.
    object.SetLocalScale({ 2, 2, 2 });
    auto& highlight = object.AddComponent<Animations::Highlight>();
    highlight.ScaleAndReset(1.5f);
    vr.World().PlaySeconds(0.5, 1.0f / 64);
    float grown = object.LocalTransform().localScale.x;
    EXPECT_GT(grown, 2 * 1.4f) << "close to 1.5 times the initial size after half the time";
    EXPECT_LE(grown, 2 * 1.5f + 1e-4);
    // Brings the total to about 1.05 s, just past the end of the movement out and back.
    vr.World().PlaySeconds(0.55, 1.0f / 64);
    EXPECT_NEAR(object.LocalTransform().localScale.x, 2, 0.1) << "back towards the size it had";
    EXPECT_EQ(object.LocalTransform().localScale.y, object.LocalTransform().localScale.x);
}

TEST_F(CuesFixture, NewScaleStopsTheRunningTransitionAndStartsFromThePresentSize)
{
    engine::Object& object = vr.GetRuntime().CreateObject("Star");
    auto& highlight = object.AddComponent<Animations::Highlight>();
    highlight.Scale(3);
    vr.World().PlaySeconds(0.05, 1.0f / 64);
    float midway = object.LocalTransform().localScale.x;
    // These bounds make sure that the transition is really under way, neither barely begun nor
    // finished, when the next call interrupts it.
    ASSERT_GT(midway, 1.05f);
    ASSERT_LT(midway, 2.9f);
    highlight.ResetScale();
    // One frame is enough to tell: if the first transition still ran, the object would be larger
    // than midway.
    vr.World().Play(1, 1.0f / 64);
    EXPECT_LE(object.LocalTransform().localScale.x, midway) << "no longer growing";
    vr.World().PlaySeconds(1.1, 1.0f / 64);
    EXPECT_NEAR(object.LocalTransform().localScale.x, 1, 0.05);
}

TEST_F(CuesFixture, CollectFliesToThePlayerAndIsDestroyedAtTheLatestAfterItsTime)
{
    engine::Object& player = vr.GetRuntime().CreateObject("Player");
    struct Case
    {
        const char* what;
        engine::Vector3 start;
        int framesToGo;
    };
    // Near: destroyed at the end of the frame of the call. Far: 3 s at most (180 frames).
    for (const Case& c : { Case { "near", { 0.05f, 0, 0 }, 0 }, Case { "far", { 500, 0, 0 }, 181 } })
    {
        engine::Object& coin = vr.GetRuntime().CreateObject(c.what);
        coin.SetLocalPosition(c.start);
        auto& collider = coin.AddComponent<engine::BoxCollider>();
        auto& collectable = coin.AddComponent<Animations::Collectable>();
        collectable._player = player.SelfRef();
        // The handle turns false once the object is destroyed, while the plain reference must not
        // be used after that.
        auto handle = coin.SelfRef();
        collectable.Collect();
        // Checked before any frame is played: the collider is switched off by the call itself, not
        // on arrival.
        EXPECT_FALSE(collider.IsEnabled()) << c.what;
        vr.World().Play(1);
        if (c.framesToGo == 0)
        {
            EXPECT_FALSE(handle) << c.what;
            continue;
        }
        ASSERT_TRUE(handle) << c.what;
        EXPECT_LT(handle->WorldPosition().x, 500) << "on its way";
        // With the frame already played this makes 182, two more than the 180 of the time limit.
        // At 500 units the coin tests the limit rather than a normal arrival.
        vr.World().Play(c.framesToGo);
        EXPECT_FALSE(handle) << c.what;
    }
}

// The canvas hangs one unit in front of the rig, and the badge stays inactive until canvas, arrow
// and target are set. Tests place the target first and then activate the badge, because activation
// chooses its edge.
struct BadgeFixture : CuesFixture
{
    engine::Object* badge { nullptr };
    FollowingHeader* header { nullptr };
    engine::Object* arrow { nullptr };
    engine::Object* target { nullptr };

    void SetUp() override
    {
        // Without a turn of the rig, world x is to the right and world z is ahead, so target
        // positions can be read as seen from the viewer.
        vr.Rig().SetWorldRotation(engine::Quaternion::Identity());
        engine::Object& canvas = vr.Rig().CreateChild("Canvas");
        canvas.SetLocalPosition({ 0, 0, 1 });
        canvas.AddComponent<engine::Canvas>();
        auto& canvasRect = canvas.AddComponent<engine::RectTransform>();
        badge = &canvas.CreateChild("Badge");
        badge->SetActive(false);
        badge->AddComponent<engine::RectTransform>();
        arrow = &badge->CreateChild("Arrow");
        auto& arrowRect = arrow->AddComponent<engine::RectTransform>();
        header = &badge->AddComponent<FollowingHeader>();
        header->_mainCanvas = canvasRect.SelfRef<engine::RectTransform>();
        header->_arrow = arrowRect.SelfRef<engine::RectTransform>();
        target = &vr.GetRuntime().CreateObject("Target");
        header->FollowingObject = target->SelfRef();
    }
    // Measured from the middle of the canvas: positive is the right half, negative the left.
    float BadgeX() const { return badge->GetComponent<engine::RectTransform>()->AnchoredPosition().x; }
};

TEST_F(BadgeFixture, TargetToTheRightPutsTheBadgeAtTheRightEdgeTurnedNinetyDegrees)
{
    // Level with the view centre, a little to the right: right of the badge in the middle.
    target->SetLocalPosition({ 1, 0, 5 });
    // Asked while the badge is still inactive and in the middle. Activation below moves it, and
    // the angle depends on where the badge is.
    EXPECT_NEAR(header->TargetAngle(), 90, 0.5);
    badge->SetActive(true);
    // Half the canvas width less a margin of 150, so 490.
    EXPECT_EQ(BadgeX(), 1280 / 2 - 150);
    // Off the view to the right, so that from the right edge it still lies to the right.
    target->SetLocalPosition({ 50, 0, 5 });
    vr.World().Play(1);
    EXPECT_TRUE(badge->IsActiveSelf());
    EXPECT_TRUE(header->_isUsable);
    EXPECT_NEAR(RollDegrees(*arrow), 90, 0.5);
}

TEST_F(BadgeFixture, BadgeAtTheWrongEdgeHidesItself)
{
    target->SetLocalPosition({ 50, 0, 5 });
    badge->SetActive(true);
    // Moves the badge to -490, the left edge, after activation has placed it. The target lies to
    // the right, which does not suit that edge, so the next frame hides the badge.
    badge->GetComponent<engine::RectTransform>()->SetAnchoredPosition({ 150 - 1280 / 2, 0 });
    vr.World().Play(1);
    EXPECT_FALSE(header->_isUsable);
    EXPECT_FALSE(badge->IsActiveSelf());
}

TEST_F(BadgeFixture, TargetBehindTheCameraIsTurnedByHalfATurn)
{
    target->SetLocalPosition({ 50, 0, 5 });
    badge->SetActive(true);
    float ahead = header->TargetAngle();
    // Negating both x and z keeps their ratio, -50 / -5 = 50 / 5 = 10, so both targets project to
    // the same point and the difference in angle comes from being behind.
    target->SetLocalPosition({ -50, 0, -5 });
    float behind = header->TargetAngle();
    // Mirrored through the view centre and turned back by 180: the same side.
    EXPECT_NEAR(std::fmod(behind - ahead + 360, 360), 180, 2) << ahead << " vs " << behind;
}

TEST_F(CuesFixture, RotatingArrowTurnsLeftThenRightThenHidesAndReplaysWhenEnabledAgain)
{
    engine::Object& holder = vr.GetRuntime().CreateObject("Turn");
    holder.SetActive(false);
    engine::Object& left = holder.CreateChild("Left");
    engine::Object& right = holder.CreateChild("Right");
    auto& turning = holder.AddComponent<RotatingArrow>();
    turning._leftArrow = left.SelfRef();
    turning._rigthArrow = right.SelfRef();
    // The second round shows that activating the holder again replays the whole sequence after it
    // has hidden itself.
    for (int play = 0; play < 2; ++play)
    {
        // The round before left the arrows turned by about -5 and 5 degrees; starting from zero
        // lets both rounds expect the same angles.
        left.SetLocalRotation(engine::Quaternion::Identity());
        right.SetLocalRotation(engine::Quaternion::Identity());
        holder.SetActive(true);
        EXPECT_TRUE(left.IsActiveSelf());
        EXPECT_FALSE(right.IsActiveSelf());
        // Just over one second, so the left arrow's turn has ended and the right one's has begun.
        vr.World().PlaySeconds(1.01, 1.0f / 64);
        EXPECT_NEAR(RollDegrees(left), -5, 0.2) << "play " << play;
        EXPECT_FALSE(left.IsActiveSelf());
        EXPECT_TRUE(right.IsActiveSelf());
        EXPECT_TRUE(holder.IsActiveSelf());
        vr.World().PlaySeconds(1.01, 1.0f / 64);
        EXPECT_NEAR(RollDegrees(right), 5, 0.2) << "play " << play;
        EXPECT_FALSE(holder.IsActiveSelf()) << "hides itself";
    }
}

TEST_F(CuesFixture, ScaleAndResetReturnsToThePresentSizeNotTheInitialOne)
{
    // Made at its natural size, then grown to 1.5 times it.
    engine::Object& object = vr.GetRuntime().CreateObject("Star");
    // Added while the scale is still 1, which therefore counts as the initial size. The order of
    // this line and the next is what sets the two sizes apart.
    auto& highlight = object.AddComponent<Animations::Highlight>();
    object.SetLocalScale({ 1.5f, 1.5f, 1.5f });
    // The factor applies to the initial size, so the peak is 2 * 1 = 2 and not 2 * 1.5 = 3, while
    // the way back ends at 1.5.
    highlight.ScaleAndReset(2);
    vr.World().PlaySeconds(0.5, 1.0f / 64);
    EXPECT_GT(object.LocalTransform().localScale.x, 1.9f) << "towards twice the initial size";
    vr.World().PlaySeconds(0.55, 1.0f / 64);
    EXPECT_NEAR(object.LocalTransform().localScale.x, 1.5f, 0.05f)
        << "back to the size it had, not the initial one";
}

TEST_F(BadgeFixture, AtTheRightEdgeTheBadgeShowsForAnglesBetween15And165Only)
{
    struct Case
    {
        float degrees;
        bool shown;
    };
    engine::Camera* camera = engine::Camera::Main(vr.GetRuntime());
    ASSERT_NE(camera, nullptr);
    // Far to the right, so that activation puts the badge at the right edge, the one whose limits
    // are tested.
    target->SetLocalPosition({ 50, 0, 5 });
    badge->SetActive(true);
    ASSERT_GT(BadgeX(), 0) << "at the right edge";
    const engine::Vector2 canvas { 1280, 720 };
    for (const Case& c : { Case { 14.7f, false }, Case { 15.3f, true }, Case { 90, true },
                           Case { 164.7f, true }, Case { 165.3f, false } })
    {
        // A point 200 canvas units from the badge in that direction (0 straight below it,
        // counter-clockwise), and the world point 5 m ahead that shows there.
        float radians = c.degrees * engine::kDegToRad;
        engine::Vector2 onCanvas { BadgeX() + 200 * std::sin(radians), -200 * std::cos(radians) };
        // For 90 degrees the point is (490 + 200, 0), which gives a viewport x of (690 + 640) /
        // 1280 = 1.04 and a y of 0.5, slightly beyond the right border.
        engine::Vector3 viewport { (onCanvas.x + canvas.x / 2) / canvas.x,
                                   (onCanvas.y + canvas.y / 2) / canvas.y, 5 };
        target->SetWorldPosition(camera->ViewportToWorldPoint(viewport));
        // Confirms the geometry before the limits are judged. The tolerance of 0.05 is well below
        // the 0.3 degrees between the nearest cases and the limits of 15 and 165.
        ASSERT_NEAR(header->TargetAngle(), c.degrees, 0.05f);
        // Needed again in each round, because a case outside the limits has deactivated the badge.
        badge->SetActive(true);
        vr.World().Play(1);
        EXPECT_EQ(header->_isUsable, c.shown) << c.degrees << " degrees";
        EXPECT_EQ(badge->IsActiveSelf(), c.shown) << c.degrees << " degrees";
        ASSERT_GT(BadgeX(), 0) << "still at the right edge";
    }
}

} // namespace
