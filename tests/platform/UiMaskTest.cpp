// A mask shows what is below it, and lets it answer taps, only inside its own rectangle.
#include "UiFixtures.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/RectMask.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::Screenshot;
using sgtest::PixelNear;
using sgtest::Rgb;
using Kind = engine::InputEvent::Kind;

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// A blue table; over it a window of 100 x 100 from x = 50 with a mask, and in the window two pages
// side by side: a red one that fills it and a green button beside it, over the table's right end.
class UiMask : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shot = Screenshot::Attach(world.GetRuntime(), kWidth, kHeight).Value();
        world.Scenes().Register("UI", [this](engine::Scene& scene) {
            engine::Object& canvas = sgtest::MakeCanvas(scene);
            sgtest::AddImage(canvas, "Table", { 0, 0, kWidth, kHeight }, { 0, 0, 1, 1 });
            engine::Object& window = sgtest::AddPlaced(canvas, "Window", { 50, 0, 100, kHeight });
            mask = &window.AddComponent<engine::RectMask>();
            sgtest::AddImage(window, "Shown", { 0, 0, 100, kHeight }, { 1, 0, 0, 1 });
            auto& beside = sgtest::AddButton(window, "Beside", { 100, 0, 100, kHeight }, { 0, 1, 0, 1 });
            beside.OnClick().AddPersistent([this] { ++taps; });
        });
        world.Load("UI");
    }
    void Tap(float x, float y)
    {
        world.Input().Queue(sgtest::Mouse(Kind::MouseDown, x, y));
        world.Input().Queue(1, sgtest::Mouse(Kind::MouseUp, x, y));
        world.Play(2);
    }

    engine::testing::TestWorld world;
    std::shared_ptr<Screenshot> shot;
    engine::RectMask* mask { nullptr };
    int taps { 0 };
};

TEST_F(UiMask, APageBesideTheWindowNeitherShowsNorAnswersTaps)
{
    EXPECT_TRUE(PixelNear(*shot, 100, 50, Rgb(255, 0, 0), 2)) << "the page in the window";
    EXPECT_TRUE(PixelNear(*shot, 175, 50, Rgb(0, 0, 255), 2)) << "the table, not the page beside the window";
    EXPECT_TRUE(PixelNear(*shot, 25, 50, Rgb(0, 0, 255), 2));
    Tap(175, 50);
    EXPECT_EQ(taps, 0);

    // Without its mask the window shows the page beside it, which answers.
    mask->SetEnabled(false);
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 175, 50, Rgb(0, 255, 0), 12)) << "green under the button's own tint";
    EXPECT_TRUE(PixelNear(*shot, 100, 50, Rgb(255, 0, 0), 2));
    Tap(175, 50);
    EXPECT_EQ(taps, 1);
}

TEST_F(UiMask, AMaskedFillOverTheWholeScreenHidesNothingBesideTheWindow)
{
    // A full-screen opaque page in the window: only the window's part of it can show.
    engine::Object& window = *world.GetRuntime().FindObject("Canvas/Window");
    sgtest::AddImage(window, "Cover", { -50, 0, kWidth, kHeight }, { 1, 1, 0, 1 });
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 100, 50, Rgb(255, 255, 0), 2));
    EXPECT_TRUE(PixelNear(*shot, 25, 50, Rgb(0, 0, 255), 2)) << "the table beside the window is drawn";
    EXPECT_EQ(shot->Stats().uiHidden, 0);
}

} // namespace
