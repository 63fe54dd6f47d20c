/*
 * Runs the splash and warning scenes in a test world and checks their pixels, texts and log lines.
 * Each test resets the GB state, builds a world, registers the app's scenes and attaches a
 * screenshot before it loads a scene and plays frames. The GB state is static and outlives the
 * world, so it is reset again at the end to keep one test's language out of the next.
 */
#include "core/GB.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "scenes/BuildOrder.h"
#include "scenes/UiBuilder.h"

#include <gtest/gtest.h>

namespace {

engine::testing::TestWorldOptions WithShippedContent()
{
    engine::testing::TestWorldOptions options;
    options.contentPath = std::string(SG_SOURCE_DIR) + "/content/resources";
    return options;
}

// Counts the pixels of a rectangle that are near `color`.
int CountNear(const engine::testing::Screenshot& shot, int x0, int y0, int x1, int y1, engine::Color color)
{
    // The upper bounds are excluded: 0, 140, 640, 220 covers 640 * 80 = 51200 pixels.
    int count = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            count += shot.At(x, y).Near(engine::testing::Pixel::Of(color), 40) ? 1 : 0;
        }
    }
    return count;
}

TEST(StartScenesTest, TheAppStartsAtTheSplashAndMovesToTheLoginSceneAfterThreeSeconds)
{
    GB::ResetForNewRun();
    engine::testing::TestWorld world(WithShippedContent());
    RegisterAppScenes(world.Scenes());
    auto shot = engine::testing::Screenshot::Attach(world.GetRuntime(), 640, 360).Value();
    world.Load("00-Start");
    world.Play(30);
    // The threshold is 25600 pixels, half of the rectangle, so the band must fill more than half
    // of it.
    EXPECT_GT(CountNear(*shot, 0, 140, 640, 220, UiBuilder::Colors::kAccent), 640 * 40) << "the splash band";
    shot->SavePng(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, "splash")).IsOk();
    // The 30 frames already played count towards the splash's time, so three more seconds are sure
    // to pass its end.
    world.PlaySeconds(3);
    EXPECT_EQ(world.GetRuntime().Scenes().ActiveSceneName(), "02-Login");
    EXPECT_TRUE(world.Log().Contains("--- Start First Scene---"));
    GB::ResetForNewRun();
}

class WarningSceneTest : public ::testing::TestWithParam<LanguageType>
{};

TEST_P(WarningSceneTest, ShowsTheWarningInTheInterfaceLanguage)
{
    GB::ResetForNewRun();
    // Set after the reset, so that it stands, and before the load, so that the scene builds its
    // texts in this language.
    GB::G_Lang = GetParam();
    engine::testing::TestWorld world(WithShippedContent());
    RegisterAppScenes(world.Scenes());
    auto shot = engine::testing::Screenshot::Attach(world.GetRuntime(), 640, 360).Value();
    world.Load("01-Warning");
    world.Play(2);
    auto* title = world.GetRuntime().FindObject("Canvas/Panel/WarningTitle")->GetComponent<engine::Label>();
    // The expected text is looked up under the same G_Lang, so this compares the label with the
    // content table without repeating the wording here.
    EXPECT_EQ(title->Text(), GB::GetContentFromId("WarningTitle"));
    // The title's text in the accent colour, in the panel's upper part; the panel's white below.
    EXPECT_GT(CountNear(*shot, 70, 260, 570, 310, UiBuilder::Colors::kAccent), 200);
    EXPECT_GT(CountNear(*shot, 70, 60, 570, 250, UiBuilder::Colors::kPanel), 500);
    EXPECT_TRUE(shot->SavePng(engine::testing::Screenshot::OutputPath(
                                  SG_BUILD_DIR, "warning-" + std::string(NameOf(GetParam()))))
                    .IsOk());
    // The scene moves to the main menu after 2.5 s; with no main menu registered yet the load
    // is refused with its error line and the warning stays.
    world.PlaySeconds(2.6);
    EXPECT_TRUE(world.Log().Contains("--- Start Warning Scene ---"));
    GB::ResetForNewRun();
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores. The same
// NameOf also keeps the languages' pictures in separate files.
INSTANTIATE_TEST_SUITE_P(Languages, WarningSceneTest,
                         ::testing::Values(LanguageType::English, LanguageType::Espanol,
                                           LanguageType::French),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

} // namespace
