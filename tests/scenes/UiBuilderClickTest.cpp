#include "platform/runtime/Component.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "scenes/UiBuilder.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::Object;

// What a screen's controller is to its buttons: something a click calls that may be gone.
class Tally : public engine::Component
{
public:
    void Count() { ++counted; }
    void Add(int amount) { counted += amount; }

    int counted { 0 };
};

// A 1280 x 720 screen with a button in its middle that counts on a tally kept elsewhere, and
// closes a panel.
struct ClickWorld
{
    ClickWorld()
    {
        world.GetRuntime().GetScreen().SetSize(1280, 720);
        world.Scenes().Register("Clicks", [this](engine::Scene& scene) {
            Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
            tally = UiBuilder::RefTo(canvas.CreateChild("Keeper").AddComponent<Tally>());
            engine::Button& button =
                UiBuilder::MakeButton(canvas, "Count", "Count", UiBuilder::kCentre, {}, { 300, 120 });
            Object& panel = UiBuilder::Screen(canvas, "Panel", engine::Color::White());
            // Behind the button, so that the click reaches it.
            panel.GetComponent<engine::Image>()->SetRaycastTarget(false);
            UiBuilder::OnClick(button, tally, &Tally::Count);
            UiBuilder::OnClick(button, tally, [](Tally& t) { t.Add(10); });
            panelRef = panel.SelfRef();
            UiBuilder::ShowOnClick(button, panelRef, false);
        });
        world.Load("Clicks");
        world.Play(2);
    }

    void Click()
    {
        world.Input().Queue({ .kind = InputEvent::Kind::MouseDown, .position = { 640, 360 } });
        world.Play(1);
        world.Input().Queue({ .kind = InputEvent::Kind::MouseUp, .position = { 640, 360 } });
        world.Play(1);
    }

    // Found by its handle: a hidden object is not found by name.
    Object* Panel() { return panelRef.Get(); }

    engine::testing::TestWorld world;
    engine::Ref<Tally> tally;
    engine::Ref<Object> panelRef;
};

TEST(UiBuilderClick, AClickCallsItsTargetOnceForEachBinding)
{
    ClickWorld w;
    ASSERT_TRUE(w.Panel()->IsActiveSelf());
    w.Click();
    ASSERT_NE(w.tally.Get(), nullptr);
    EXPECT_EQ(w.tally->counted, 11) << "the member binding and the lambda binding, once each";
    EXPECT_FALSE(w.Panel()->IsActiveSelf());
    w.Click();
    EXPECT_EQ(w.tally->counted, 22);
}

TEST(UiBuilderClick, AClickAfterItsTargetIsGoneDoesNothingAndTheOtherBindingsStillAnswer)
{
    ClickWorld w;
    w.world.GetRuntime().Destroy(*w.tally);
    w.world.Play(1);
    ASSERT_EQ(w.tally.Get(), nullptr);
    w.Click();
    EXPECT_FALSE(w.Panel()->IsActiveSelf()) << "the panel's binding does not hang on the tally's";
}

TEST(UiBuilderClick, AGuardedCallPassesItsArgumentsOnWhileTheTargetLives)
{
    ClickWorld w;
    auto add = UiBuilder::Guarded(w.tally, &Tally::Add);
    add(5);
    EXPECT_EQ(w.tally->counted, 5);
    w.world.GetRuntime().Destroy(*w.tally);
    w.world.Play(1);
    add(5);
    EXPECT_EQ(w.tally.Get(), nullptr);
}

} // namespace
