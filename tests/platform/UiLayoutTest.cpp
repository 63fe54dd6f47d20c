/*
 * Checks how anchors, pivot, position and size turn into a rectangle, and how a picture of a given
 * aspect is fitted to a frame. The first tests are plain arithmetic: a lone transform is given a
 * parent rectangle through RectIn, so no canvas is involved. The canvas test then loads a scene
 * and follows a nested child up to screen pixels, through its parent's local scale and the
 * canvas's scale factor. Rectangles are written as left, bottom, width and height, with y growing
 * upwards.
 */
#include "UiFixtures.h"
#include "platform/runtime/Rect.h"
#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vector2;

// One row of inputs and the rectangle they must give. In "centred" the anchors meet in the middle
// of the parent, at (100 + 200, 50 + 100) = (300, 150). The pivot is the middle of a 100 x 40
// rectangle, so its corner lies 50 left and 20 below, at (250, 130).
struct RectCase
{
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 position;
    // Added to the span between the anchors, so it is the whole size only when the anchors
    // coincide. In "stretched with margins" the span is 400 x 200 and the size comes out as 380 x
    // 190.
    Vector2 size;
    Rect expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RectCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const RectCase& param, std::ostream* os)
{
    *os << param.name;
}

class RectTransformTest : public ::testing::TestWithParam<RectCase>
{};

// Placed inside a parent at (100, 50), 400 x 200.
TEST_P(RectTransformTest, RectInParent)
{
    const RectCase& param = GetParam();
    engine::testing::TestWorld world;
    engine::Object& object = world.GetRuntime().CreateObject("UI");
    auto& transform = object.AddComponent<engine::RectTransform>();
    transform.SetAnchors(param.anchorMin, param.anchorMax);
    transform.SetPivot(param.pivot);
    transform.SetAnchoredPosition(param.position);
    transform.SetSizeDelta(param.size);
    EXPECT_EQ(transform.RectIn({ 100, 50, 400, 200 }), param.expected);
}

// In the stretched case the pivot goes to the middle of the anchor span plus the position, (305,
// 150); half of 380 x 190 back from there is (115, 55). In the last case the anchors span the
// width but no height, so the height is the 30 of the size alone and the bottom is 50 + 10 = 60.
INSTANTIATE_TEST_SUITE_P(Anchors, RectTransformTest,
                         ::testing::Values(RectCase { "centred",
                                                      { 0.5f, 0.5f },
                                                      { 0.5f, 0.5f },
                                                      { 0.5f, 0.5f },
                                                      {},
                                                      { 100, 40 },
                                                      { 250, 130, 100, 40 } },
                                           RectCase { "bottom-left pivot at the top right",
                                                      { 1, 1 },
                                                      { 1, 1 },
                                                      { 0, 0 },
                                                      { -30, -20 },
                                                      { 30, 20 },
                                                      { 470, 230, 30, 20 } },
                                           RectCase { "stretched with margins",
                                                      { 0, 0 },
                                                      { 1, 1 },
                                                      { 0.5f, 0.5f },
                                                      { 5, 0 },
                                                      { -20, -10 },
                                                      { 115, 55, 380, 190 } },
                                           RectCase { "stretched across, fixed height at the bottom",
                                                      { 0, 0 },
                                                      { 1, 0 },
                                                      { 0.5f, 0 },
                                                      { 0, 10 },
                                                      { 0, 30 },
                                                      { 100, 60, 400, 30 } }),
                         [](const ::testing::TestParamInfo<RectCase>& info) {
                             // The index is used because the case names hold spaces and
                             // punctuation, which GoogleTest does not accept in test names.
                             return "Case" + std::to_string(info.index);
                         });

// The insets are left and bottom, then right and top: 200 - 10 - 30 = 160 wide and 100 - 20 - 40 =
// 40 high. One transform serves all the pivots, so Stretch also has to replace what the previous
// round left behind.
TEST(RectTransformTest, StretchLeavesTheInsetsWhateverThePivot)
{
    engine::testing::TestWorld world;
    auto& transform = world.GetRuntime().CreateObject("UI").AddComponent<engine::RectTransform>();
    for (Vector2 pivot : { Vector2 { 0, 0 }, Vector2 { 0.5f, 0.5f }, Vector2 { 1, 0.25f } })
    {
        transform.SetPivot(pivot);
        transform.Stretch({ 10, 20 }, { 30, 40 });
        EXPECT_EQ(transform.RectIn({ 0, 0, 200, 100 }), (Rect { 10, 20, 160, 40 }));
    }
}

TEST(UiLayoutTest, CanvasScaleAndLocalScaleReachTheScreen)
{
    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(1920, 1080);
    // Both pointers are filled by the scene builder while Load runs, so they may be used only
    // after it.
    engine::RectTransform* child = nullptr;
    engine::Canvas* canvasComponent = nullptr;
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        canvasComponent = canvas.GetComponent<engine::Canvas>();
        canvasComponent->SetScaleWithScreenSize({ 1280, 720 }, 0.5f);
        engine::Object& panel = sgtest::AddPlaced(canvas, "Panel", { 100, 100, 200, 100 });
        panel.SetLocalScale({ 2, 2, 1 });
        child = panel.CreateChild("Child")
                    .AddComponent<engine::RectTransform>()
                    .SelfRef<engine::RectTransform>()
                    .Get();
        // With the pivot at the bottom left, the position (10, 10) is the child's own corner.
        child->SetPivot({ 0, 0 });
        child->Place({ 0, 0 }, { 10, 10 }, { 20, 20 });
    });
    world.Load("UI");
    // 1920 x 1080 over 1280 x 720 is 1.5 both ways; the panel doubles about its bottom-left pivot.
    EXPECT_FLOAT_EQ(canvasComponent->ScaleFactorFor({ 1920, 1080 }), 1.5f);
    // From the inside out: the child's offset of 10 doubles to 20, the panel's 100 makes it 120,
    // and the canvas's 1.5 makes it 180. The size is 20 x 2 x 1.5 = 60.
    EXPECT_EQ(child->ScreenRect(), (Rect { 180, 180, 60, 60 }));
    // Width twice the reference and the same height: matching half way gives sqrt(2).
    EXPECT_NEAR(canvasComponent->ScaleFactorFor({ 2560, 720 }), std::sqrt(2.0f), 1e-5);
}

// The one aspect fit that images and background pictures share: a picture in a frame of another
// shape, each way round, and the empty frames and pictures that must not divide by zero.
TEST(FitAspectTest, CentresThePictureInsideOrOverTheFrame)
{
    using engine::AspectFit;
    using engine::Rect;
    struct Case
    {
        const char* name;
        Rect frame;
        float aspect;
        AspectFit fit;
        Rect expected;
    };
    // Aspect is width over height. At aspect 2 in a 100 x 100 frame, Inside keeps the width and
    // halves the height, leaving 25 above and below; Cover keeps the height and doubles the width,
    // so 50 sticks out on each side. With no height in the frame or an aspect of 0, the frame
    // itself comes back.
    const Case cases[] = {
        { "wide picture inside a square", { 10, 20, 100, 100 }, 2, AspectFit::Inside, { 10, 45, 100, 50 } },
        { "wide picture over a square", { 10, 20, 100, 100 }, 2, AspectFit::Cover, { -40, 20, 200, 100 } },
        { "tall picture inside a wide frame",
          { 0, 0, 400, 100 },
          0.5f,
          AspectFit::Inside,
          { 175, 0, 50, 100 } },
        { "tall picture over a wide frame",
          { 0, 0, 400, 100 },
          0.5f,
          AspectFit::Cover,
          { 0, -350, 400, 800 } },
        { "same shape", { 5, 5, 200, 100 }, 2, AspectFit::Inside, { 5, 5, 200, 100 } },
        { "frame without height", { 5, 5, 200, 0 }, 2, AspectFit::Inside, { 5, 5, 200, 0 } },
        { "picture without height", { 5, 5, 200, 100 }, 0, AspectFit::Cover, { 5, 5, 200, 100 } },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(engine::FitAspect(c.frame, c.aspect, c.fit), c.expected) << c.name;
    }
}

} // namespace
