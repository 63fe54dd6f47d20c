/*
 * Drives the swipe carousel and the button carousel with simulated mouse input and button presses,
 * then reads their public state back. CarouselWorld builds a small scene, loads it and plays past
 * the opening snap, so a test starts at rest on card 0. Input goes in as queued events with one
 * frame played for each, and the tests then check the card index, the strip offset, the dots and
 * the cards' buttons. A strip offset of 0 centres the first card, and offsets grow more negative
 * towards later cards.
 */
#include "panel_menu/CarouselView.h"
#include "panel_menu/CarouselView2.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/UiBuilder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::Object;

constexpr float kCard = 400;
// Distance between the centres of neighbouring cards: 400 wide plus a gap of 30 gives 430, so card
// 2 is centred at offset -860.
constexpr float kPitch = kCard + 30;

// A 1280 x 720 screen with a carousel of `cards` cards in its middle, each with a button, and a
// dot per card.
struct CarouselWorld
{
    // Exactly one of `first` and `second` is set: `buttons` picks CarouselView2 with its three
    // buttons, otherwise a plain CarouselView is built. A test that reads the other pointer
    // dereferences null.
    explicit CarouselWorld(int cards, bool buttons = false)
    {
        // This flag is static and outlives any one world, so a swipe from an earlier test would
        // still be set here without the reset.
        CarouselView::isSwiped = false;
        world.GetRuntime().GetScreen().SetSize(1280, 720);
        world.Scenes().Register("Carousel", [this, cards, buttons](engine::Scene& scene) {
            Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
            Object& window = canvas.CreateChild("Window");
            window.AddComponent<engine::RectTransform>().Place({ 0.5f, 0.5f }, {}, { kCard, 300 });
            Object& strip = canvas.CreateChild("Strip");
            strip.AddComponent<engine::RectTransform>().Place({ 0.5f, 0.5f }, {}, { kCard, 300 });
            for (int i = 0; i < cards; ++i)
            {
                engine::Image& card = UiBuilder::MakePanel(strip, "Card" + std::to_string(i), { 0.5f, 0.5f },
                                                           {}, { kCard, 300 }, engine::Color::White());
                card.GetObject().AddComponent<engine::Button>();
            }
            Object& dots = canvas.CreateChild("Dots");
            dots.AddComponent<engine::RectTransform>().Place({ 0.5f, 0 }, { 0, 40 }, { 20, 20 });
            auto setUp = [&](CarouselBase& carousel) {
                carousel.view_window =
                    window.GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();
                carousel.paginationContainer =
                    dots.GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();
                // MarkShown reads child 0 of a dot as its mark, so "Current" has to stay the first
                // child created here.
                carousel.paginationTemplate = [](Object& parent) -> Object& {
                    Object& dot = parent.CreateChild("Dot");
                    dot.CreateChild("Current");
                    return dot;
                };
            };
            if (buttons)
            {
                auto& two = strip.AddComponent<CarouselView2>();
                setUp(two);
                for (const char* name : { "Left", "Right", "Play" })
                {
                    engine::Button& button =
                        UiBuilder::MakeButton(canvas, name, name, { 0, 0 }, { 100, 100 }, { 80, 80 });
                    // The first letter of the name picks the reference to fill: L for left, R for
                    // right, anything else for play. A further button name would overwrite the
                    // play button.
                    auto ref = button.SelfRef<engine::Button>();
                    (name[0] == 'L'   ? two.LeftButton
                     : name[0] == 'R' ? two.RightButton
                                      : two.PLayButton) = ref;
                }
                second = &two;
            }
            else
            {
                setUp(strip.AddComponent<CarouselView>());
                first = strip.GetComponent<CarouselView>();
            }
            dotRow = &dots;
        });
        world.Load("Carousel");
        // The strip holds its first card until the opening snap is over.
        world.PlaySeconds(0.4);
    }
    // Plays one frame per event, so a press, a move and a release are never merged into the same
    // frame. The height 360 is the middle of the 720-pixel screen, where the cards lie.
    void Mouse(InputEvent::Kind kind, float x)
    {
        world.Input().Queue({ .kind = kind, .position = { x, 360 } });
        world.Play(1);
    }
    // Press at 640, drag to 640 + dx in `steps` moves (holding), optionally release.
    void Drag(float dx, int steps, bool release)
    {
        // Drag(-40, 4, false) presses at 640 and moves to 630, 620, 610 and 600. A release happens
        // at the last move's position, so it adds no distance of its own.
        Mouse(InputEvent::Kind::MouseDown, 640);
        for (int i = 1; i <= steps; ++i)
        {
            Mouse(InputEvent::Kind::MouseMove, 640 + dx * static_cast<float>(i) / static_cast<float>(steps));
        }
        if (release)
        {
            Mouse(InputEvent::Kind::MouseUp, 640 + dx);
        }
    }
    // Assumes that dot i belongs to card i and that the mark is switched by its own active flag,
    // whatever the state of its parents.
    bool MarkShown(int card) { return dotRow->Child(static_cast<size_t>(card)).Child(0).IsActiveSelf(); }
    engine::Button& CardButton(int card)
    {
        return *world.GetRuntime()
                    .FindObject("Canvas/Strip/Card" + std::to_string(card))
                    ->GetComponent<engine::Button>();
    }

    engine::testing::TestWorld world;
    CarouselView* first { nullptr };
    CarouselView2* second { nullptr };
    Object* dotRow { nullptr };
};

TEST(CarouselTest, CardsScaleByDistanceAndOnlyTheCentredOneMarksItsDot)
{
    EXPECT_FLOAT_EQ(CarouselBase::ScaleAt(0), 1);
    EXPECT_NEAR(CarouselBase::ScaleAt(60), 0.943f, 0.001f);
    EXPECT_FLOAT_EQ(CarouselBase::ScaleAt(250), 0.8f);
    // The sign of the distance does not matter and the scale has a floor: 900 pixels to the left
    // gives the same 0.8 as 250 to the right.
    EXPECT_FLOAT_EQ(CarouselBase::ScaleAt(-900), 0.8f);

    CarouselWorld c(3);
    EXPECT_FLOAT_EQ(c.first->image_width, kCard);
    // Dots and gaps of equal width: (2n - 1) dot heights.
    EXPECT_FLOAT_EQ(c.dotRow->GetComponent<engine::RectTransform>()->SizeDelta().x, 20 * 5);
    EXPECT_TRUE(c.MarkShown(0));
    EXPECT_FALSE(c.MarkShown(1));
    // 60 pixels off the centre: scale 0.943, below the mark's 0.95.
    c.first->GoToIndex(0);
    // Writing the timer and both offsets by hand puts the strip at -60 without a drag. The single
    // frame after it must then recompute scale and mark from that offset.
    c.first->lerpTimer = 1;
    c.first->screenPosition = c.first->lastScreenPosition = -60;
    c.world.Play(1);
    EXPECT_FALSE(c.MarkShown(0));
    EXPECT_NEAR(c.world.GetRuntime().FindObject("Canvas/Strip/Card0")->LocalTransform().localScale.x, 0.943f,
                0.001f);
}

TEST(CarouselTest, ASmallDragStaysOffItsCardUntilTheNextTouchStartsFromTheSettledOffset)
{
    CarouselWorld c(3);
    c.Drag(20, 2, true);
    EXPECT_FLOAT_EQ(c.first->screenPosition, 20);
    // The drag changes only the live offset. The settled offset stays at 0 because no card change
    // followed.
    EXPECT_FLOAT_EQ(c.first->lastScreenPosition, 0);
    EXPECT_EQ(c.first->current_index, 0);
    c.world.Play(30);
    EXPECT_FLOAT_EQ(c.first->screenPosition, 20) << "no snap after a drag that is no swipe";
    c.Mouse(InputEvent::Kind::MouseDown, 640);
    c.Mouse(InputEvent::Kind::MouseMove, 630);
    // The new touch counts from the settled offset 0 and not from the 20 on screen: 630 - 640
    // gives -10, where carrying on from 20 would give 10.
    EXPECT_FLOAT_EQ(c.first->screenPosition, -10);
}

TEST(CarouselTest, SwipesMoveOneCardOncePerTouchAndSnapWithinAThirdOfASecond)
{
    CarouselWorld c(3);
    // Left by 40 pixels in four moves: the swipe fires during the drag, once.
    c.Drag(-40, 4, false);
    // No single move is longer than 10 pixels, so the swipe is judged by the distance from the
    // press and not by the speed of one move.
    EXPECT_EQ(c.first->current_index, 1);
    EXPECT_TRUE(CarouselView::isSwiped);
    EXPECT_FALSE(c.CardButton(0).IsEnabled()) << "the cards' buttons are muted while it settles";
    c.Mouse(InputEvent::Kind::MouseMove, 500);
    c.Mouse(InputEvent::Kind::MouseMove, 300);
    EXPECT_EQ(c.first->current_index, 1) << "moving further does nothing more";
    c.Mouse(InputEvent::Kind::MouseUp, 300);
    c.world.PlaySeconds(0.34);
    EXPECT_NEAR(c.first->screenPosition, -kPitch, 1.0f);
    EXPECT_TRUE(c.MarkShown(1));
    EXPECT_FALSE(c.MarkShown(0));
    EXPECT_TRUE(c.CardButton(0).IsEnabled()) << "0.2 s after the release";

    // Left on the last card and right on the first snap back to them; left onto the last card moves.
    struct Case
    {
        int from;
        float dx;
        int expected;
    };
    for (const Case& step :
         { Case { 2, -40, 2 }, Case { 0, 40, 0 }, Case { 1, 40, 0 }, Case { 1, -40, 2 }, Case { 2, 40, 1 } })
    {
        // Puts the strip on the starting card before each case, so the cases don't depend on the
        // order they run in.
        c.first->GoToIndex(step.from);
        c.Drag(step.dx, 2, true);
        // Long enough for the snap to end and for the muted buttons to come back before the next
        // case begins.
        c.world.PlaySeconds(0.4);
        EXPECT_EQ(c.first->current_index, step.expected) << step.from << " by " << step.dx;
        EXPECT_NEAR(c.first->screenPosition, -kPitch * static_cast<float>(step.expected), 1.0f);
    }

    // Not interactable: drags do nothing.
    c.first->SwitchInteractability();
    c.first->GoToIndex(1);
    c.Drag(-80, 2, true);
    EXPECT_EQ(c.first->current_index, 1);
    // The offset is exactly -430, so GoToIndex still works while drags are switched off, and the
    // drag's frames leave it untouched.
    EXPECT_FLOAT_EQ(c.first->screenPosition, -kPitch);
}

TEST(CarouselTest, TheButtonCarouselShowsItsArrowsAndPlayButtonByCard)
{
    {
        CarouselWorld one(1, true);
        // A single card is first and last at once: neither arrow has a target, and the play
        // button, which belongs to the last card, shows.
        EXPECT_FALSE(one.second->LeftButton->GetObject().IsActiveSelf());
        EXPECT_FALSE(one.second->RightButton->GetObject().IsActiveSelf());
        EXPECT_TRUE(one.second->PLayButton->GetObject().IsActiveSelf());
        one.second->GoToNextSmooth();
        EXPECT_EQ(one.second->current_index, 0);
    }

    CarouselWorld three(3, true);
    CarouselView2& carousel = *three.second;
    EXPECT_FALSE(carousel.PLayButton->GetObject().IsActiveSelf());
    EXPECT_TRUE(carousel.RightButton->GetObject().IsActiveSelf());
    carousel.RightButton->Press();
    // No time is played between the two presses, so the second must count from the index the first
    // has already set, not from where the strip has slid to.
    carousel.RightButton->Press();
    three.world.PlaySeconds(0.4);
    EXPECT_EQ(carousel.current_index, 2);
    EXPECT_NEAR(carousel.screenPosition, -2 * kPitch, 1.0f);
    EXPECT_FALSE(carousel.RightButton->GetObject().IsActiveSelf());
    EXPECT_TRUE(carousel.LeftButton->GetObject().IsActiveSelf());
    EXPECT_TRUE(carousel.PLayButton->GetObject().IsActiveSelf());
    EXPECT_FALSE(three.dotRow->IsActiveSelf()) << "the dots hide on the last card";
    carousel.GoToNextSmooth();
    EXPECT_EQ(carousel.current_index, 2);
    carousel.LeftButton->Press();
    // The index and the dots change on the press itself; only the offset needs the time played
    // further down.
    EXPECT_EQ(carousel.current_index, 1);
    EXPECT_TRUE(three.dotRow->IsActiveSelf());
    carousel.LeftButton->Press();
    three.world.PlaySeconds(0.4);
    EXPECT_EQ(carousel.current_index, 0) << "back to the first card";
    EXPECT_NEAR(carousel.screenPosition, 0, 1.0f);
    EXPECT_FALSE(carousel.LeftButton->GetObject().IsActiveSelf());
}

TEST(CarouselTest, ASwipeMustGoFurtherThanThirtyPixels)
{
    struct Case
    {
        float dx;
        int expected;
    };
    // The limit itself is not a swipe: -30 stays on card 0 and -31 moves to card 1. A fresh world
    // for each case keeps a leftover offset out of the measurement.
    for (const Case& c : { Case { -30, 0 }, Case { -31, 1 } })
    {
        CarouselWorld carousel(3);
        carousel.Drag(c.dx, 3, true);
        carousel.world.PlaySeconds(0.4);
        EXPECT_EQ(carousel.first->current_index, c.expected) << c.dx << " px";
    }
}

} // namespace
