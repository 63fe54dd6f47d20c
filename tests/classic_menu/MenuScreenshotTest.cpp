// Screenshots of the menu's screens in each interface language, with checks of the pixels a child
// relies on: the pictures, the locks and ticks, the buttons' colours.
#include "MenuWorld.h"
#include "core/GB.h"
#include "localisation/LanguageCtrl.h"
#include "platform/testing/Screenshot.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::Pixel;
using engine::testing::Screenshot;
using menutest::MenuWorld;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A pixel by its place from the top left, as an image viewer shows the screenshot.
Pixel At(const Screenshot& shot, int x, int y)
{
    return shot.At(x, kHeight - 1 - y);
}

void Save(const Screenshot& shot, const std::string& name)
{
    EXPECT_TRUE(shot.SavePng(Screenshot::OutputPath(SG_BUILD_DIR, name)).IsOk()) << name;
}

// Pixels of the region (screen pixels, origin top left) within `tolerance` of the colour.
int CountNear(const Screenshot& shot, int x0, int y0, int x1, int y1, Pixel colour, int tolerance = 24)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            count += shot.At(x, kHeight - 1 - y).Near(colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

class MenuScreenshots : public ::testing::TestWithParam<LanguageType>
{};

TEST_P(MenuScreenshots, TheThemesALessonMapTheDialogAndTheSisterAppPanel)
{
    MenuWorld world;
    GB::G_Lang = GetParam();
    const std::string language(NameOf(GetParam()));
    auto shot = Screenshot::Attach(world.World().GetRuntime(), kWidth, kHeight).Value();
    GB::G_Profiles = { Profile(Profile_Character::Mermaid, 0, "Léo", true, 1, 1, 1, 1, 1, 1),
                       Profile(Profile_Character::Prate_Baby, 3, "Mia", true, 2, 3, 1, 1, 1, 1),
                       Profile(Profile_Character::King, 5, "Zoé", true, 1, 1, 1, 1, 1, 1) };
    world.EnterMenu();
    world.World().Play(1);
    Save(*shot, "menu-talvora-" + language);
    // The panel's card is white over the dimmed themes, the sister app's purple viewer on it.
    EXPECT_TRUE(At(*shot, 300, 420).Near(Pixel::Of(engine::Color::White()), 4))
        << ToString(At(*shot, 300, 420));
    EXPECT_GT(CountNear(*shot, 510, 353, 770, 483, Pixel::Of(engine::Color::Rgba8(126, 87, 194)), 12), 4000);
    EXPECT_LT(At(*shot, 20, 20).r, 160);
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    world.World().PlaySeconds(0.2);
    Save(*shot, "menu-profiles-" + language);
    // Three items from the left of the list, each with its picture: the monkey's brown fur on the
    // second, the mermaid's red hair on the first, nothing right of the third.
    EXPECT_GT(CountNear(*shot, 266, 140, 432, 300, Pixel::Of(engine::Color::Rgba8(150, 96, 56))), 1500);
    EXPECT_GT(CountNear(*shot, 72, 140, 238, 300, Pixel::Of(engine::Color::Rgba8(226, 72, 60))), 1500);
    EXPECT_EQ(CountNear(*shot, 660, 140, 1280, 300, Pixel::Of(engine::Color::White()), 4), 0);

    world.ObjectAt("ProfileSel/ListArea/Viewport/Items").Child(1).GetComponent<engine::Button>()->Press();
    world.World().Play(1);
    Save(*shot, "menu-profile-chosen-" + language);
    world.ButtonAt("ProfileSelectMsg/Card/PlayButton").Press();
    world.World().Play(1);
    Save(*shot, "menu-themes-" + language);

    world.ButtonAt("ThemeScreen/PirateTheme").Press();
    world.World().Play(1);
    Save(*shot, "menu-map-" + language);
    // Chapter 1 done: four ticks (their green) and no padlock (its gold).
    const Pixel tickGreen = Pixel::Of(engine::Color::Rgba8(60, 180, 90));
    const Pixel padlockGold = Pixel::Of(engine::Color::Rgba8(255, 190, 40));
    EXPECT_GT(CountNear(*shot, 140, 320, 1140, 400, tickGreen), 4 * 1000);
    EXPECT_EQ(CountNear(*shot, 140, 320, 1140, 520, padlockGold), 0);
    world.ButtonAt("LessonObj/PirateMap/NextChapter").Press();
    world.World().PlaySeconds(1);
    Save(*shot, "menu-map-chapter2-" + language);
    // Crew 1 at lesson 3: two ticks, two padlocks over lessons 4 and 5 (right of the centre).
    EXPECT_GT(CountNear(*shot, 140, 320, 640, 400, tickGreen), 2 * 1000);
    EXPECT_EQ(CountNear(*shot, 140, 320, 730, 520, padlockGold), 0);
    EXPECT_GT(CountNear(*shot, 740, 380, 1140, 480, padlockGold), 2 * 1000);

    world.Menu().LessonButtonClick(122);
    world.World().Play(2);
    world.ButtonAt("ReadyLessonDialog/Card/ARButton").Press();
    world.World().Play(1);
    Save(*shot, "menu-dialog-" + language);
    // AR chosen: its button orange, the start button green.
    EXPECT_TRUE(At(*shot, 440, 330).Near(Pixel::Of(engine::Color::Rgba8(255, 152, 0)), 20))
        << ToString(At(*shot, 440, 330));
    EXPECT_TRUE(At(*shot, 500, 540).Near(Pixel::Of(engine::Color::Rgba8(76, 175, 80)), 20))
        << ToString(At(*shot, 500, 540));
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuScreenshots,
                         ::testing::Values(LanguageType::English, LanguageType::Espanol,
                                           LanguageType::French),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// What answers a child's tap where nothing happened before, and the grown-ups' question, in each
// interface language: the hint over a locked lesson, the gate before the test-marker page.
TEST_P(MenuScreenshots, TheLockedLessonHintAndTheParentalGate)
{
    MenuWorld world;
    GB::G_Lang = GetParam();
    const std::string language(NameOf(GetParam()));
    auto shot = Screenshot::Attach(world.World().GetRuntime(), kWidth, kHeight).Value();
    GB::G_Profiles = { Profile(Profile_Character::Prate_Baby, 3, "Mia", true, 2, 3, 1, 1, 1, 1) };
    world.EnterMenu();
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    world.World().PlaySeconds(0.2);
    world.ObjectAt("ProfileSel/ListArea/Viewport/Items").Child(0).GetComponent<engine::Button>()->Press();
    world.ButtonAt("ProfileSelectMsg/Card/PlayButton").Press();
    world.ButtonAt("ThemeScreen/PirateTheme").Press();
    world.ButtonAt("LessonObj/PirateMap/NextChapter").Press();
    world.World().PlaySeconds(1);
    // Lesson 5 of Crew 1 is locked: the child taps it where it is drawn (from the bottom left).
    world.World().Input().Queue(
        engine::InputEvent { .kind = engine::InputEvent::Kind::MouseDown, .position = { 1040, 290 } });
    world.World().Input().Queue(
        1, engine::InputEvent { .kind = engine::InputEvent::Kind::MouseUp, .position = { 1040, 290 } });
    world.World().Play(2);
    const std::string hintPath = "LessonObj/PirateMap/ChapterView/Content/Chapter2/LockedHint";
    ASSERT_TRUE(world.IsShown(hintPath));
    EXPECT_EQ(world.ObjectAt(hintPath + "/Text").GetComponent<engine::Label>()->Text(),
              MenuWorld::Text("lesson_locked_hint")
                  .replace(MenuWorld::Text("lesson_locked_hint").find("{lesson}"), 8,
                           MenuWorld::Text("Pirate Crew 1") + " - " + MenuWorld::Text("lesson") + "3"))
        << "the lesson to play now, not the locked one between";
    world.World().PlaySeconds(0.6);
    Save(*shot, "menu-locked-hint-" + language);
    // The bubble's warm yellow under the row of lessons.
    EXPECT_GT(CountNear(*shot, 640, 525, 1240, 610, Pixel::Of(engine::Color::Rgba8(255, 236, 179)), 12),
              20000);
    EXPECT_FALSE(world.IsShown("ReadyLessonDialog")) << "a locked lesson opens nothing";

    world.ButtonAt("LessonObj/PirateMap/BackButton").Press();
    world.ButtonAt("ThemeScreen/TestMarkersButton").Press();
    world.World().Play(1);
    ASSERT_TRUE(world.IsShown("ParentalGate"));
    Save(*shot, "menu-parental-gate-" + language);
    const std::string question =
        world.ObjectAt("ParentalGate/Card/Question").GetComponent<engine::Label>()->Text();
    EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << question;
    // The four answers: big buttons in the Pirate blue across the card's foot.
    EXPECT_GT(CountNear(*shot, 280, 420, 1000, 560, Pixel::Of(engine::Color::Rgba8(33, 118, 204))), 4 * 8000);
}

// The smaller 4:3 screen shows the same screens whole: the canvas scales to fit its height.
TEST(MenuScreenshotsSmall, AtEightHundredBySixHundredTheScreensFit)
{
    MenuWorld world;
    auto shot = Screenshot::Attach(world.World().GetRuntime(), 800, 600).Value();
    // Pixels near `colour` in a region given from the top left of the 800 x 600 screen.
    auto count = [&](int x0, int y0, int x1, int y1, engine::Color colour) {
        int found = 0;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                found += shot->At(x, 600 - 1 - y).Near(Pixel::Of(colour), 24) ? 1 : 0;
            }
        }
        return found;
    };
    GB::G_Profiles = { Profile(Profile_Character::Mermaid, 0, "Léo", true, 2, 3, 1, 1, 1, 1),
                       Profile(Profile_Character::Moneky, 3, "Mia", true, 1, 1, 1, 1, 1, 1) };
    world.EnterMenu();
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    world.World().PlaySeconds(0.2);
    EXPECT_TRUE(shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "menu-small-profiles")).IsOk());
    // The mermaid's red hair and the monkey's brown fur, both items whole in the middle.
    EXPECT_GT(count(280, 150, 380, 250, engine::Color::Rgba8(226, 72, 60)), 800);
    EXPECT_GT(count(420, 150, 520, 250, engine::Color::Rgba8(150, 96, 56)), 800);
    world.ObjectAt("ProfileSel/ListArea/Viewport/Items").Child(0).GetComponent<engine::Button>()->Press();
    world.ButtonAt("ProfileSelectMsg/Card/PlayButton").Press();
    world.ButtonAt("ThemeScreen/PirateTheme").Press();
    world.World().Play(2);
    EXPECT_TRUE(shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "menu-small-map")).IsOk());
    // The first and the fifth lesson of the chapter both on the screen, in the Pirate blue, and
    // four ticks over the first four.
    const engine::Color blue = engine::Color::Rgba8(33, 118, 204);
    EXPECT_GT(count(55, 330, 165, 400, blue), 4000);
    EXPECT_GT(count(635, 330, 745, 400, blue), 4000);
    EXPECT_GT(count(130, 270, 620, 330, engine::Color::Rgba8(60, 180, 90)), 4 * 500);
}

} // namespace
