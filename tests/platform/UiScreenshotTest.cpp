/*
 * Draws one interface of labels, filled images and a button, and checks the pixels of the
 * resulting frames. The fixture builds the scene anew for each test, and loading it already leaves
 * a drawn frame to read. From then on a change or a queued input event shows only after the world
 * has played a frame, so tests alternate between changing, playing and sampling. Expected colours
 * are worked out from the tint or opacity over the light background, and compared with a small
 * tolerance.
 */
#include "UiFixtures.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::InputEvent;
using engine::Rect;
using engine::testing::Pixel;
using engine::testing::Screenshot;
using sgtest::PixelNear;
using sgtest::Rgb;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Color kBackground { 0.9f, 0.9f, 0.9f, 1 };
const Color kOrange { 1, 0.5f, 0, 1 };

// Borrowed pointers to components that the scene's objects own. They are null until SetUp has
// loaded the scene.
struct UiScene
{
    engine::Label* accents { nullptr };
    engine::Label* rich { nullptr };
    engine::Button* button { nullptr };
};

class UiScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto attached = Screenshot::Attach(world.GetRuntime(), kWidth, kHeight);
        // A failed assertion here leaves SetUp at once, and GoogleTest then skips the test body,
        // so no test runs with a null screenshot.
        ASSERT_TRUE(attached) << attached.Error();
        shot = attached.Value();
        world.Scenes().Register("UI", [this](engine::Scene& scene) {
            engine::Object& canvas = sgtest::MakeCanvas(scene);
            // Added first so that everything else draws over it.
            sgtest::AddImage(canvas, "Background", { 0, 0, kWidth, kHeight }, kBackground);
            ui.accents =
                &sgtest::AddLabel(canvas, "Accents", { 10, 250, 380, 40 }, "Élève, niño, garçon, ¿Qué?", 24);
            ui.rich = &sgtest::AddLabel(
                canvas, "Rich", { 10, 200, 380, 40 },
                "<b>Bold</b> <i>italic</i> <color=#FF0000>red</color> <size=30>big</size>", 20);
            auto& horizontal = sgtest::AddImage(canvas, "Horizontal", { 10, 120, 100, 60 }, { 0, 0, 1, 1 });
            horizontal.SetType(engine::ImageType::Filled);
            horizontal.SetFillMethod(engine::FillMethod::Horizontal);
            horizontal.SetFillOrigin(engine::FillOrigin::Left);
            horizontal.SetFillAmount(0.5f);
            auto& radial = sgtest::AddImage(canvas, "Radial", { 130, 120, 60, 60 }, { 0, 0.6f, 0, 1 });
            radial.SetType(engine::ImageType::Filled);
            radial.SetFillMethod(engine::FillMethod::Radial360);
            radial.SetFillOrigin(engine::FillOrigin::Top);
            radial.SetFillAmount(0.5f);
            ui.button = &sgtest::AddButton(canvas, "Button", { 220, 120, 120, 60 }, kOrange);
            // The text's area starts at (260, 135) on the screen and so includes (260, 150), where
            // the press test clicks. Taking it out of raycasts leaves the button's image as the
            // target there.
            sgtest::AddLabel(ui.button->GetObject(), "Text", { 40, 15, 80, 30 }, "Start", 20)
                .SetRaycastTarget(false);
        });
        world.Load("UI");
    }

    engine::testing::TestWorld world;
    std::shared_ptr<Screenshot> shot;
    UiScene ui;
};

TEST_F(UiScreenshotTest, LabelsDrawAccentedTextAndRichTextStyles)
{
    // The result is dropped, so a picture that can't be written does not fail the test.
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "ui-scene")).IsOk();
    // Upper-left aligned: the text starts at the label's left edge and hangs from its top.
    int accentInk = sgtest::CountPixels(*shot, { 10, 250, 380, 40 }, sgtest::IsDark);
    EXPECT_GT(accentInk, 400);
    // The strip covers x = 0 to 8, just left of the label's edge at 10.
    EXPECT_EQ(sgtest::CountPixels(*shot, { 0, 250, 9, 40 }, sgtest::IsDark), 0);
    EXPECT_TRUE(PixelNear(*shot, 5, 270, Pixel::Of(kBackground)));
    // The red word is red; nothing else in the label is.
    auto isRed = [](const Pixel& p) { return p.r > 200 && p.g < 90 && p.b < 90; };
    EXPECT_GT(sgtest::CountPixels(*shot, { 10, 200, 380, 40 }, isRed), 20);
    EXPECT_EQ(sgtest::CountPixels(*shot, { 10, 250, 380, 40 }, isRed), 0);

    // Bold and the size tag make their words wider than the plain ones.
    engine::TextStyle style = ui.rich->StyleAt(1);
    auto& device = shot->Device();
    // Each pair is measured with the same style, so only the tag can make a difference. Bold is
    // compared by width, the size tag by height.
    EXPECT_GT(device.MeasureText("<b>Bold</b>", style).x, device.MeasureText("Bold", style).x);
    EXPECT_GT(device.MeasureText("<size=30>big</size>", style).y, device.MeasureText("big", style).y);
}

// Compares a frame with its own saved copy first, where even a tolerance of 0 must find nothing,
// and then with a frame in which one colour has changed.
TEST_F(UiScreenshotTest, SavedFrameReadsBackAndComparesWithTolerance)
{
    std::string path = (world.DataPath() / "expected.png").string();
    ASSERT_TRUE(shot->SavePng(path));
    auto expected = Screenshot::LoadPng(path);
    ASSERT_TRUE(expected) << expected.Error();
    engine::testing::ImageDifference same = Screenshot::Compare(shot->Frame(), expected.Value(), 0);
    EXPECT_TRUE(same.sameSize);
    EXPECT_EQ(same.differingPixels, 0);

    // The button a little darker: its pixels differ by more than a small tolerance, no others.
    ui.button->GetComponent<engine::Image>()->SetColor({ 0.9f, 0.45f, 0, 1 });
    world.Play(1);
    engine::testing::ImageDifference changed = Screenshot::Compare(shot->Frame(), expected.Value(), 8);
    // The button covers 120 x 60 = 7200 pixels. More than half must change, but not necessarily
    // all, since the text covers some of them.
    EXPECT_GT(changed.differingPixels, 120 * 60 / 2);
    EXPECT_LE(changed.differingPixels, 120 * 60);
    // Red falls from 255 to about 230, a step of 25 or 26, and green by about 13. Both exceed the
    // tolerance of 8 and stay within the 30 used below.
    EXPECT_GE(changed.largestChannelDelta, 25);
    EXPECT_EQ(Screenshot::Compare(shot->Frame(), expected.Value(), 30).differingPixels, 0);
}

TEST_F(UiScreenshotTest, AccentsSitAboveTheirLetters)
{
    // The same letter with and without its accent: the accent's ink reaches higher.
    auto topInk = [&](const std::string& text) {
        ui.accents->SetText(text);
        ui.accents->SetFontSize(60);
        world.Play(1);
        for (int y = kHeight - 1; y >= 150; --y)
        {
            if (sgtest::CountPixels(*shot, { 10, static_cast<float>(y), 200, 1 }, sgtest::IsDark) > 0)
            {
                return y;
            }
        }
        return -1;
    };
    int plainE = topInk("E");
    int accentedE = topInk("É");
    int plainN = topInk("n");
    int tildeN = topInk("ñ");
    EXPECT_GT(accentedE, plainE + 5);
    EXPECT_GT(tildeN, plainN + 5);
}

TEST_F(UiScreenshotTest, FillAmountHalfShowsHalfTheImage)
{
    // Horizontal from the left: the left half is blue, the right half is the background.
    EXPECT_TRUE(PixelNear(*shot, 20, 150, Rgb(0, 0, 255)));
    // The image runs from x = 10 to 110, so the fill ends at 60; 55 and 65 test five pixels to
    // either side of that edge.
    EXPECT_TRUE(PixelNear(*shot, 55, 150, Rgb(0, 0, 255)));
    EXPECT_TRUE(PixelNear(*shot, 65, 150, Pixel::Of(kBackground)));
    EXPECT_TRUE(PixelNear(*shot, 100, 150, Pixel::Of(kBackground)));
    // Radial from the top, clockwise: the right half of the square, corners included.
    Pixel green = Pixel::Of({ 0, 0.6f, 0, 1 });
    // The square runs from x = 130 to 190 and is split at 160. Samples near its right-hand corners
    // tell a fill that reaches them from one cut to a circle.
    EXPECT_TRUE(PixelNear(*shot, 185, 175, green));
    EXPECT_TRUE(PixelNear(*shot, 185, 125, green));
    EXPECT_TRUE(PixelNear(*shot, 165, 150, green));
    EXPECT_TRUE(PixelNear(*shot, 135, 175, Pixel::Of(kBackground)));
    EXPECT_TRUE(PixelNear(*shot, 135, 125, Pixel::Of(kBackground)));
    EXPECT_TRUE(PixelNear(*shot, 155, 150, Pixel::Of(kBackground)));
}

TEST_F(UiScreenshotTest, ButtonShowsPressedTintWhileHeld)
{
    // Inside the button but left of its text, so the samples show the plain tinted colour.
    const int x = 230;
    const int y = 130;
    EXPECT_TRUE(PixelNear(*shot, x, y, Rgb(255, 128, 0)));

    world.Input().Queue(sgtest::Mouse(InputEvent::Kind::MouseDown, 260, 150));
    world.Play(1);
    EXPECT_EQ(ui.button->CurrentState(), engine::Selectable::State::Pressed);
    // The pressed tint is about 0.784: 255 becomes 200 and 128 becomes 100.
    EXPECT_TRUE(PixelNear(*shot, x, y, Rgb(200, 100, 0)));
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "ui-button-pressed")).IsOk();

    world.Input().Queue(sgtest::Mouse(InputEvent::Kind::MouseUp, 260, 150));
    world.Play(1);
    // Released with the pointer still over it: highlighted, lighter than pressed.
    EXPECT_TRUE(PixelNear(*shot, x, y, Rgb(245, 123, 0)));

    // The pointer has to leave the button before the untinted colour returns.
    world.Input().Queue(sgtest::Mouse(InputEvent::Kind::MouseMove, 5, 5));
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, x, y, Rgb(255, 128, 0)));

    ui.button->SetInteractable(false);
    world.Play(1);
    // Disabled: 0.784 of the colour at half opacity over the light background.
    EXPECT_TRUE(PixelNear(*shot, x, y, Rgb(215, 165, 115)));
}

TEST_F(UiScreenshotTest, CanvasGroupAlphaFadesItsSubtree)
{
    auto& group = ui.button->GetObject().AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.5f);
    world.Play(1);
    // Half the button plus half the background: 127.5 + 115 is about 242 for red, 64 + 115 = 179
    // for green, and 115 for blue.
    EXPECT_TRUE(PixelNear(*shot, 230, 130, Rgb(242, 179, 115)));
    group.SetAlpha(0);
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 230, 130, Pixel::Of(kBackground)));
}

TEST_F(UiScreenshotTest, ChildrenDrawOverTheirParentAndLaterSiblings)
{
    // The button's label is its child: drawn after (over) the button.
    int ink = sgtest::CountPixels(*shot, { 260, 135, 80, 30 }, sgtest::IsDark);
    EXPECT_GT(ink, 50);
    // Moving the background last puts it over everything.
    engine::Object* background = world.GetRuntime().FindObject("Canvas/Background");
    ASSERT_NE(background, nullptr);
    // Read before detaching, because the parent is no longer known afterwards.
    engine::Object* canvas = background->Parent();
    // Detaching and attaching again puts the background at the end of the canvas's children, and
    // so in front.
    background->SetParent(nullptr);
    background->SetParent(canvas);
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 230, 130, Pixel::Of(kBackground)));
    EXPECT_EQ(sgtest::CountPixels(*shot, { 10, 250, 380, 40 }, sgtest::IsDark), 0);
}

} // namespace
