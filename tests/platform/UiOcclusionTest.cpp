// A screen covered by a later opaque full-screen fill is left undrawn, and the frame looks the same
// as when it is drawn; a see-through or partial cover hides nothing.
#include "UiFixtures.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::testing::Screenshot;
using sgtest::PixelNear;
using sgtest::Rgb;

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// The last two numbers add up to the four images of the scene: each is either drawn or counted as
// hidden.
struct CoverCase
{
    const char* name;
    engine::Rect cover;
    Color coverColor;
    int drawn;
    int hidden;
};

class UiOcclusion : public ::testing::TestWithParam<CoverCase>
{};

// Images are added from back to front. An opaque cover over the whole screen hides the two before
// it, leaving itself and "Over" to draw, hence 2 and 2. With any other cover all 4 are drawn.
TEST_P(UiOcclusion, OnlyWhatCanShowIsDrawn)
{
    const CoverCase& c = GetParam();
    engine::testing::TestWorld world;
    auto shot = Screenshot::Attach(world.GetRuntime(), kWidth, kHeight).Value();
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        sgtest::AddImage(canvas, "Under", { 0, 0, kWidth, kHeight }, { 1, 0, 0, 1 });
        sgtest::AddImage(canvas, "UnderSmall", { 10, 10, 20, 20 }, { 1, 1, 0, 1 });
        sgtest::AddImage(canvas, "Cover", c.cover, c.coverColor);
        sgtest::AddImage(canvas, "Over", { 150, 40, 20, 20 }, { 0, 1, 0, 1 });
    });
    world.Load("UI");
    EXPECT_EQ(shot->Stats().uiGraphics, c.drawn);
    EXPECT_EQ(shot->Stats().uiHidden, c.hidden);
    EXPECT_TRUE(PixelNear(*shot, 160, 50, Rgb(0, 255, 0), 2)) << "what is over the cover";
    const engine::testing::Pixel coverPixel = engine::testing::Pixel::Of(c.coverColor);
    // (20, 20) lies in "UnderSmall" and (100, 50) in "Under" alone, so the cover's colour at both
    // shows that neither comes through.
    if (c.hidden > 0)
    {
        EXPECT_TRUE(PixelNear(*shot, 20, 20, Rgb(coverPixel.r, coverPixel.g, coverPixel.b), 2));
        EXPECT_TRUE(PixelNear(*shot, 100, 50, Rgb(coverPixel.r, coverPixel.g, coverPixel.b), 2));
    }
    else
    {
        // The last column, x = 199, is the one the 199 wide cover leaves bare. The see-through
        // cover reaches it, but mixes with the red below and so is not its own plain colour.
        EXPECT_FALSE(PixelNear(*shot, kWidth - 1, 50, Rgb(coverPixel.r, coverPixel.g, coverPixel.b), 8))
            << "what is under a see-through or partial cover shows";
    }
}

// A cover one pixel too narrow is enough to keep everything drawn, while one that overhangs the
// screen still hides. The names go straight into the test names, so they must stay free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiOcclusion,
    ::testing::Values(
        CoverCase { "OpaqueFullScreen", { 0, 0, kWidth, kHeight }, { 0, 0, 1, 1 }, 2, 2 },
        CoverCase { "LargerThanTheScreen", { -10, -10, kWidth + 20, kHeight + 20 }, { 0, 0, 1, 1 }, 2, 2 },
        CoverCase { "SeeThrough", { 0, 0, kWidth, kHeight }, { 0, 0, 1, 0.5f }, 4, 0 },
        CoverCase { "NotTheWholeScreen", { 0, 0, kWidth - 1, kHeight }, { 0, 0, 1, 1 }, 4, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A group's opacity below one lets the screens under it show.
TEST(UiOcclusionGroup, AFadingGroupHidesNothing)
{
    engine::testing::TestWorld world;
    auto shot = Screenshot::Attach(world.GetRuntime(), kWidth, kHeight).Value();
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        sgtest::AddImage(canvas, "Under", { 0, 0, kWidth, kHeight }, { 1, 0, 0, 1 });
        engine::Image& cover = sgtest::AddImage(canvas, "Cover", { 0, 0, kWidth, kHeight }, { 0, 0, 1, 1 });
        // The image's own colour stays opaque; only the group makes it see-through. A check of the
        // colour alone would wrongly leave "Under" undrawn.
        cover.GetObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    });
    world.Load("UI");
    EXPECT_EQ(shot->Stats().uiGraphics, 2);
    EXPECT_EQ(shot->Stats().uiHidden, 0);
}

} // namespace
