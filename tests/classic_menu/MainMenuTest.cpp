// The classic main menu on real frames: the start rules, the themes and their chapter panels, the
// lesson dialog and the launch, and what happens when a lesson scene cannot be opened.
#include "GateAnswer.h"
#include "MenuWorld.h"
#include "classic_menu/DialogCtrl.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using menutest::MenuWorld;

// The third Kingdom chapter in the menu's object tree. Its lessons have codes from 230 up, so
// "/Lesson230/Tick" added to this path is the tick of its first lesson.
constexpr const char* kKingdomJobs = "LessonObj/KingdomMap/ChapterView/Content/Chapter3";

// The path must name an object that has a Label, as the pointer is used without a check.
std::string LabelText(MenuWorld& world, std::string_view path)
{
    return world.ObjectAt(path).GetComponent<engine::Label>()->Text();
}

// The panel is closed and the menu entered again within one world. That second visit belongs to
// the same run, so the panel must stay away.
TEST(MainMenu, TheFirstStartShowsTheThemesAndTheSisterAppPanelOnce)
{
    MenuWorld world;
    world.EnterMenu();
    EXPECT_TRUE(world.IsShown("ThemeScreen"));
    EXPECT_FALSE(world.IsShown("LessonObj"));
    EXPECT_FALSE(world.IsShown("ReadyLessonDialog"));
    EXPECT_FALSE(world.IsShown("Loading"));
    EXPECT_TRUE(world.IsShown("TalvoraWin"));
    // The lesson the menu holds before a button has been pressed.
    EXPECT_EQ(world.Menu().m_Lesson, 111);
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    EXPECT_FALSE(world.IsShown("TalvoraWin"));
    world.EnterMenu();
    EXPECT_FALSE(world.IsShown("TalvoraWin")) << "once per run";
}

// A lesson code is read digit by digit: 231 is theme 2 (Kingdom), chapter 3 and lesson index 1.
// The panel index is the chapter counted from zero, so 3 becomes 2, while the title counts lessons
// from one, so index 1 is shown as "2".
TEST(MainMenu, ALessonButtonNamesItsChapterAndOpensTheDialog)
{
    MenuWorld world;
    world.EnterMenu();
    world.ButtonAt("ThemeScreen/KingdomTheme").Press();
    EXPECT_TRUE(world.IsShown("LessonObj/KingdomMap"));
    EXPECT_FALSE(world.IsShown("LessonObj/PirateMap"));
    EXPECT_EQ(GB::G_Theme, Theme::Kingdom);
    EXPECT_TRUE(GB::isThemeSelect);
    // Lessons open only once unlocked; the menu's operation is what the button calls.
    world.Menu().LessonButtonClick(231);
    EXPECT_EQ(GB::vr_lesson, 1);
    EXPECT_EQ(GB::selectedPanelIdx, 2);
    EXPECT_EQ(GB::full_lesson_name, "Jobs");
    EXPECT_EQ(GB::vr_strChapter, "Jobs");
    EXPECT_EQ(world.Menu().m_Lesson, 231);
    EXPECT_EQ(LabelText(world, "ReadyLessonDialog/Card/Title"),
              MenuWorld::Text("Jobs") + " - " + MenuWorld::Text("lesson") + "2");
    EXPECT_TRUE(world.IsShown("ReadyLessonDialog"));
    EXPECT_TRUE(world.World().Log().Contains("3"));
}

// Goes through the ways Start can be pressed without a launch: no mode chosen, AR chosen and taken
// back, and VR, which leads to the sister-app panel first.
TEST(MainMenu, StartDoesNothingUntilAModeIsChosenAndVROpensTheSisterAppPanel)
{
    MenuWorld world;
    world.RegisterLesson("AR121");
    world.EnterMenu();
    // Closed now, so that seeing this panel later can only come from pressing Start in VR mode.
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    world.Menu().LessonButtonClick(121);
    engine::Button& start = world.ButtonAt("ReadyLessonDialog/Card/ContinueButton");
    start.Press();
    EXPECT_FALSE(world.IsShown("Loading"));
    world.ButtonAt("ReadyLessonDialog/Card/ARButton").Press();
    // The mode button is a toggle: the second press takes the choice back, and Start is again
    // without a mode.
    world.ButtonAt("ReadyLessonDialog/Card/ARButton").Press();
    start.Press();
    // Ten frames give a launch time to show itself. A check right after the press would pass even
    // if a scene change were on its way.
    world.World().Play(10);
    EXPECT_EQ(world.ActiveScene(), "03-Main") << "AR chosen then unchosen";

    world.ButtonAt("ReadyLessonDialog/Card/VRButton").Press();
    EXPECT_TRUE(GB::isVRMode);
    start.Press();
    EXPECT_TRUE(world.IsShown("TalvoraWin"));
    EXPECT_FALSE(world.IsShown("Loading"));
    world.World().Play(10);
    EXPECT_EQ(world.ActiveScene(), "03-Main");
}

// The loading screen is up as soon as Start is pressed, and the scene changes while frames are
// played. The scene's name is the mode followed by the lesson code, and the content is asked for
// by theme, chapter and lesson index: 121 gives AR121 and "Pirate,Crew,1".
TEST(MainMenu, StartWithARShowsTheLoadingScreenThenOpensTheLessonScene)
{
    MenuWorld world;
    world.RegisterLesson("AR121");
    world.EnterMenu();
    world.Menu().LessonButtonClick(121);
    world.ButtonAt("ReadyLessonDialog/Card/ARButton").Press();
    world.ButtonAt("ReadyLessonDialog/Card/ContinueButton").Press();
    EXPECT_TRUE(world.IsShown("Loading"));
    EXPECT_FALSE(world.IsShown("LessonObj"));
    EXPECT_TRUE(world.World().Log().Contains("scene name : AR121"));
    EXPECT_TRUE(world.World().Log().Contains("Pirate,Crew,1"));
    // The wait ends as soon as the scene is active, so the test does not depend on the exact
    // number of frames a load takes.
    ASSERT_TRUE(world.World().PlayUntil([&] { return world.ActiveScene() == "AR121"; }, 20));
}

// A way of reaching AR in the lesson dialog.
struct ModeChoice
{
    const char* what;
    // The dialog's mode buttons pressed in this order before Start.
    std::vector<const char*> presses;
    // Lets googletest print the case by its short text.
    friend void PrintTo(const ModeChoice& choice, std::ostream* out) { *out << choice.what; }
};

class ReadyDialogModes : public ::testing::TestWithParam<ModeChoice>
{};

// Choosing VR first sets GB::isVRMode, so the second case shows that AR clears it again. If it
// stayed set, Start would open the sister-app panel instead of the lesson.
TEST_P(ReadyDialogModes, TheLastModeChosenIsTheOneThatStartsAndARNeverOpensTheSisterAppPanel)
{
    MenuWorld world;
    world.RegisterLesson("AR121");
    world.EnterMenu();
    // The first-start panel is closed here, so the check after Start is about a panel that Start
    // itself would have opened.
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    world.Menu().LessonButtonClick(121);
    for (const char* button : GetParam().presses)
    {
        world.ButtonAt(std::string("ReadyLessonDialog/Card/") + button).Press();
    }
    // Checked before Start, so a failure here points at the mode buttons and not at the launch.
    EXPECT_FALSE(GB::isVRMode);
    world.ButtonAt("ReadyLessonDialog/Card/ContinueButton").Press();
    EXPECT_FALSE(world.IsShown("TalvoraWin"));
    EXPECT_TRUE(world.IsShown("Loading"));
    ASSERT_TRUE(world.World().PlayUntil([&] { return world.ActiveScene() == "AR121"; }, 20));
}

// The names are built from the number of presses, because googletest allows no spaces in a test
// name and the descriptions have them. Names must also differ, so a further case with two presses
// needs a change to this function.
INSTANTIATE_TEST_SUITE_P(Dialog, ReadyDialogModes,
                         ::testing::Values(ModeChoice { "AR", { "ARButton" } },
                                           ModeChoice { "VR then AR", { "VRButton", "ARButton" } }),
                         [](const auto& info) { return info.param.presses.size() == 1 ? "AR" : "VRThenAR"; });

// The flag covers one entry into the menu. It is set before EnterMenu, found cleared after it, and
// the next entry with a server must show a profile screen again.
TEST(MainMenu, ASkippedSignInHidesTheProfileScreensForThatVisitOnly)
{
    MenuWorld world;
    GB::isSkipLogin = true;
    world.EnterMenu();
    EXPECT_FALSE(world.IsShown("ProfileSel"));
    EXPECT_FALSE(world.IsShown("ProfileAdd"));
    EXPECT_FALSE(GB::isSkipLogin) << "consumed: a sign-in later in this run records its lessons";
    // Signed in since: the menu shows the profile screens again.
    world.UseServer();
    world.EnterMenu();
    // Which of the two screens appears does not matter here, so either will do.
    EXPECT_TRUE(world.IsShown("ProfileSel") || world.IsShown("ProfileAdd"));
}

// Lesson 110 is the first of the Pirate theme. Pressing Start begins loading its content, but the
// scene waits behind the tutorial until Play is pressed.
TEST(MainMenu, TheFirstLessonOfAThemeShowsTheTutorialAndLoadsOnlyAfterPlay)
{
    MenuWorld world;
    world.RegisterLesson("AR110");
    world.EnterMenu();
    world.Menu().LessonButtonClick(110);
    world.ButtonAt("ReadyLessonDialog/Card/ARButton").Press();
    world.ButtonAt("ReadyLessonDialog/Card/ContinueButton").Press();
    EXPECT_TRUE(world.IsShown("ARTutorial"));
    EXPECT_FALSE(world.IsShown("VRTutorial"));
    EXPECT_TRUE(world.World().Log().Contains("Pirate,Family,0")) << "the content load starts at once";
    // Longer than the launch is given below, so a lesson that did not wait for Play would be open
    // by now.
    world.World().Play(30);
    EXPECT_EQ(world.ActiveScene(), "03-Main");
    world.ButtonAt("ARTutorial/Card/PlayButton").Press();
    ASSERT_TRUE(world.World().PlayUntil([&] { return world.ActiveScene() == "AR110"; }, 20));
}

// The first lesson of each theme opens its tutorial first; any other lesson loads at once.
TEST(MainMenu, OnlyTheFirstLessonOfEachThemeHasTheTutorialFirst)
{
    // The codes without a tutorial include 220 and 340, which are first in their chapter but not
    // in their theme, so a last digit of 0 is not enough. 111 is in the first chapter but is its
    // second lesson.
    for (const auto& [code, tutorial] :
         { std::pair { 110, true }, std::pair { 210, true }, std::pair { 310, true },
           std::pair { 111, false }, std::pair { 220, false }, std::pair { 340, false } })
    {
        // A new menu for each code, so that an open dialog or loading screen from the code before
        // cannot affect this one.
        MenuWorld world;
        const std::string scene = "AR" + std::to_string(code);
        world.RegisterLesson(scene);
        world.EnterMenu();
        world.Menu().LessonButtonClick(code);
        world.ButtonAt("ReadyLessonDialog/Card/ARButton").Press();
        world.ButtonAt("ReadyLessonDialog/Card/ContinueButton").Press();
        EXPECT_EQ(world.IsShown("ARTutorial"), tutorial) << code;
        EXPECT_EQ(world.IsShown("Loading"), !tutorial) << code;
        world.World().Play(10);
        EXPECT_EQ(world.ActiveScene(), tutorial ? "03-Main" : scene) << code;
    }
}

// Every lesson scene that cannot be opened leaves a menu that answers, and says so.
TEST(MainMenu, ALessonSceneThatDoesNotExistLeavesTheMenuUsableWithANotice)
{
    // AR122 and VR122 are deliberately not registered, which makes both launches fail.
    MenuWorld world;
    world.EnterMenu();
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    // A theme is opened first, so there is a map to come back to after the failed launch.
    world.ButtonAt("ThemeScreen/PirateTheme").Press();
    world.Menu().LessonButtonClick(122);
    world.ButtonAt("ReadyLessonDialog/Card/ARButton").Press();
    world.ButtonAt("ReadyLessonDialog/Card/ContinueButton").Press();
    // No frame has been played since Start was pressed, so the failed launch is noticed and undone
    // within the press itself.
    EXPECT_FALSE(world.IsShown("Loading"));
    EXPECT_TRUE(world.IsShown("LessonObj/PirateMap"));
    EXPECT_TRUE(world.IsShown("Notice"));
    EXPECT_EQ(LabelText(world, "Notice/Text"), MenuWorld::Text("scene_load_failed"));
    // The VR road, through the sister-app panel's continue button, the same.
    world.Menu().LessonButtonClick(122);
    world.ButtonAt("ReadyLessonDialog/Card/VRButton").Press();
    world.ButtonAt("ReadyLessonDialog/Card/ContinueButton").Press();
    // After Start in VR mode this button goes on to the lesson. On the first start, with no lesson
    // waiting, the same button just closes the panel.
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    EXPECT_TRUE(world.World().Log().Contains("scene name : VR122"));
    EXPECT_FALSE(world.IsShown("TalvoraWin"));
    EXPECT_TRUE(world.IsShown("Notice"));
    // Played a little past the notice's time, so that rounding in the frame times cannot leave it
    // on screen.
    world.World().PlaySeconds(MainManager::kNoticeSeconds + 0.1);
    EXPECT_FALSE(world.IsShown("Notice"));
    // The menu still answers.
    world.Menu().LessonButtonClick(121);
    EXPECT_TRUE(world.IsShown("ReadyLessonDialog"));
}

// Sets the global state a finished lesson leaves behind, then enters the menu. The panel index
// counts from zero, so 2 is the third Kingdom chapter.
TEST(MainMenu, ComingBackFromALessonOpensTheThemesPanelOfThatChapterWithTheProfilesTicks)
{
    MenuWorld world;
    GB::isThemeSelect = true;
    GB::G_Theme = Theme::Kingdom;
    GB::selectedPanelIdx = 2;
    // The last six numbers are pairs of chapter and lesson for Pirate, Kingdom and Animal. The
    // middle pair, 3 and 2, puts this profile at the second lesson of the third Kingdom chapter.
    GB::G_SelectedProfile = Profile(Profile_Character::King, 2, "Léo", true, 1, 1, 3, 2, 1, 1);
    world.EnterMenu();
    EXPECT_TRUE(world.IsShown("LessonObj/KingdomMap"));
    EXPECT_FALSE(world.IsShown("ProfileSel")) << "the profile was chosen before the lesson";
    EXPECT_FALSE(world.IsShown("ProfileAdd"));
    auto& view = *world.Menu().m_KingdomLessonScrollView;
    // Stops short of the 0.2 s delay, to show that the map opens on its first panel and moves from
    // there.
    world.World().PlaySeconds(0.15);
    EXPECT_EQ(view.CurrentScreen(), 0) << "the panel moves after 0.2 s";
    world.World().PlaySeconds(1.0);
    EXPECT_EQ(view.CurrentScreen(), 2);
    EXPECT_FALSE(view.IsMoving());
    // Kingdom chapter 3, lesson 2: Family and Staff open with ticks, Jobs lesson 1 ticked, 2 open.
    EXPECT_TRUE(world.IsShown(std::string(kKingdomJobs) + "/Lesson230/Tick"));
    // The lesson the profile has reached is open but has no tick yet; the one after it is still
    // locked.
    EXPECT_FALSE(world.IsShown(std::string(kKingdomJobs) + "/Lock231"));
    EXPECT_FALSE(world.IsShown(std::string(kKingdomJobs) + "/Lesson231/Tick"));
    EXPECT_TRUE(world.IsShown(std::string(kKingdomJobs) + "/Lock232"));
}

// The same return for the Animal theme, where index 1 is the second chapter. The Kingdom map is
// checked as well, so that a fallback to another theme would be noticed.
TEST(MainMenu, ComingBackFromAnAnimalLessonOpensTheAnimalPanelOfThatChapter)
{
    MenuWorld world;
    GB::isThemeSelect = true;
    GB::G_Theme = Theme::Animal;
    GB::selectedPanelIdx = 1;
    world.EnterMenu();
    EXPECT_TRUE(world.IsShown("LessonObj/AnimalMap"));
    EXPECT_FALSE(world.IsShown("LessonObj/KingdomMap"));
    // Covers the 0.2 s delay and the movement after it.
    world.World().PlaySeconds(1.2);
    EXPECT_EQ(world.Menu().m_AnimalLessonScrollView->CurrentScreen(), 1);
}

// A profile and the state in which it should leave some of the chapters. Chapters are numbered
// across the themes: Pirate starts at 0, Kingdom at 4 and Animal at 8.
struct MapCase
{
    const char* name;
    Profile profile;
    // Chapter index in catalogue order, lessons unlocked, lessons ticked.
    std::vector<std::tuple<int, int, int>> chapters;
};

void PrintTo(const MapCase& c, std::ostream* out)
{
    *out << c.name;
}

class LessonMaps : public ::testing::TestWithParam<MapCase>
{};

// Looks at each mark's own switch and not at whether it is visible on screen, because the maps
// holding the marks may be hidden while the theme screen is up.
int CountShown(const UnlockManager::Marks& marks)
{
    int count = 0;
    for (const auto& mark : marks)
    {
        count += mark->IsActiveSelf() ? 1 : 0;
    }
    return count;
}

// Locks are shown on closed lessons, so the number unlocked is 5 minus the locks shown. For a
// profile at Pirate chapter 2, lesson 3, chapter index 1 shows two locks, which leaves 3 open, and
// has ticks on the 2 lessons before the current one.
TEST_P(LessonMaps, AProfilesProgressOpensItsLessonsAndTicksTheFinishedOnes)
{
    MenuWorld world;
    // Chosen before the menu is entered, because the locks are set from the selected profile on
    // entry.
    GB::G_SelectedProfile = GetParam().profile;
    world.EnterMenu();
    UnlockManager& locks = world.Locks();
    for (const auto& [chapter, unlocked, ticked] : GetParam().chapters)
    {
        EXPECT_EQ(5 - CountShown(*locks.MasksOf(chapter)), unlocked) << "chapter " << chapter;
        EXPECT_EQ(CountShown(*locks.ValidateOf(chapter)), ticked) << "chapter " << chapter;
    }
}

// In each profile the last six numbers are chapter and lesson for Pirate, Kingdom and Animal. The
// chapters listed are those worth checking for that case, not the whole catalogue.
INSTANTIATE_TEST_SUITE_P(
    Cases, LessonMaps,
    ::testing::Values(MapCase { "PirateChapter2Lesson3",
                                Profile(Profile_Character::Mermaid, 0, "A", true, 2, 3, 1, 1, 1, 1),
                                { { 0, 5, 4 }, { 1, 3, 2 }, { 2, 0, 0 }, { 4, 1, 0 }, { 8, 1, 0 } } },
                      MapCase { "EveryPirateChapterDone",
                                Profile(Profile_Character::Mermaid, 0, "A", true, 5, 1, 1, 1, 1, 1),
                                { { 0, 5, 4 }, { 1, 5, 4 }, { 2, 5, 4 }, { 3, 5, 4 } } },
                      MapCase { "AnimalChapter4OpensAll",
                                Profile(Profile_Character::Mermaid, 0, "A", true, 1, 1, 1, 1, 4, 1),
                                { { 8, 5, 4 }, { 9, 5, 4 }, { 10, 5, 4 } } },
                      MapCase { "AnimalChapter5ChangesNothing",
                                Profile(Profile_Character::Mermaid, 0, "A", true, 1, 1, 1, 1, 5, 1),
                                { { 8, 0, 0 }, { 9, 0, 0 }, { 10, 0, 0 } } },
                      MapCase { "TheDefaultProfileOpensTheFirstLessonOfEachTheme",
                                Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1),
                                { { 0, 1, 0 }, { 4, 1, 0 }, { 8, 1, 0 }, { 1, 0, 0 } } }),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

// Applying a profile opens lessons but does not close them again. Profile A, in Pirate chapter 3,
// opens the five Crew lessons of chapter 2. Profile B has only reached chapter 1, yet after it is
// applied the five are still open.
TEST(MainMenu, SelectingALessAdvancedProfileAfterAnotherKeepsTheOpenedLessons)
{
    MenuWorld world;
    GB::G_SelectedProfile = Profile(Profile_Character::Mermaid, 0, "A", true, 3, 2, 1, 1, 1, 1);
    world.EnterMenu();
    GB::G_SelectedProfile = Profile(Profile_Character::King, 0, "B", true, 1, 2, 1, 1, 1, 1);
    world.Locks().ApplySelectedProfile();
    EXPECT_EQ(5 - CountShown(world.Locks().m_Pirate_Crew1_Masks), 5);
}

// A screen and whether the lesson dialog should offer VR on it.
struct TabletCase
{
    int width;
    int height;
    float dpi;
    engine::PlatformKind platform;
    bool vrShown;
};

void PrintTo(const TabletCase& c, std::ostream* out)
{
    *out << c.width << "x" << c.height << " at " << c.dpi << " dpi";
}

class TabletTest : public ::testing::TestWithParam<TabletCase>
{};

// Size is the diagonal over the density. 1920 x 1200 has a diagonal of about 2264 pixels: at 320
// dpi that is 7.1 inches, a tablet, and at 480 dpi 4.7 inches, a phone. On Linux the same screen
// keeps the VR button, and so does 780 x 500, although it would come to over 9 inches.
TEST_P(TabletTest, TheVROptionIsHiddenOnTablets)
{
    const TabletCase& c = GetParam();
    MenuWorld world;
    // The screen is described before the menu is entered, so whatever is worked out on entry
    // already sees these values.
    world.World().GetRuntime().GetScreen().SetSize(c.width, c.height);
    world.World().GetRuntime().GetScreen().SetDpi(c.dpi);
    world.World().GetRuntime().GetApplication().SetPlatform(c.platform);
    world.EnterMenu();
    world.Menu().LessonButtonClick(111);
    // Gives the opened dialog a frame to settle its buttons before they are looked at.
    world.World().Play(1);
    EXPECT_EQ(world.IsShown("ReadyLessonDialog/Card/VRButton"), c.vrShown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabletTest,
    ::testing::Values(TabletCase { 1920, 1200, 320, engine::PlatformKind::Android, false },
                      TabletCase { 1920, 1200, 480, engine::PlatformKind::Android, true },
                      TabletCase { 1920, 1200, 320, engine::PlatformKind::Linux, true },
                      TabletCase { 780, 500, 100, engine::PlatformKind::Android, true }));

// Uses real mouse events instead of Press, since the point is to tell a drag from a click on the
// lesson under it.
TEST(MainMenu, ASwipeMovesOneChapterAndAShortDragSpringsBack)
{
    MenuWorld world;
    // Without an account the profile screens stay out of the way.
    GB::isSkipLogin = true;
    world.EnterMenu();
    EXPECT_FALSE(world.IsShown("ProfileSel"));
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    world.ButtonAt("ThemeScreen/PirateTheme").Press();
    world.World().Play(1);
    auto& view = *world.Menu().m_PirateLessonScrollView;
    auto& input = world.World().Input();
    using Kind = engine::InputEvent::Kind;
    // The screen is 1280 x 720; the press lands on a lesson of the first chapter.
    auto drag = [&](float fromX, float toX) {
        // The press comes a frame after the pointer arrives, followed by six equal steps. From 640
        // to 300 each step is about 57 pixels to the left; the last one lands on toX in frame 7
        // and the release follows in frame 8. Ten frames play the whole gesture.
        input.Queue(0, { .kind = Kind::MouseMove, .position = { fromX, 330 } });
        input.Queue(1, { .kind = Kind::MouseDown, .position = { fromX, 330 } });
        for (int step = 1; step <= 6; ++step)
        {
            const float x = fromX + (toX - fromX) * static_cast<float>(step) / 6;
            input.Queue(1 + step, { .kind = Kind::MouseMove, .position = { x, 330 } });
        }
        input.Queue(8, { .kind = Kind::MouseUp, .position = { toX, 330 } });
        world.World().Play(10);
    };
    drag(640, 300);
    // The new chapter is already the current one while the panel is still sliding; the second
    // played below lets it come to rest.
    EXPECT_EQ(view.CurrentScreen(), 1);
    EXPECT_FALSE(world.IsShown("ReadyLessonDialog")) << "a swipe is no click";
    world.World().PlaySeconds(1);
    EXPECT_FALSE(view.IsMoving());
    // Once at rest, the current chapter is shown and the one just left is hidden.
    EXPECT_TRUE(world.IsShown("LessonObj/PirateMap/ChapterView/Content/Chapter2"));
    EXPECT_FALSE(world.IsShown("LessonObj/PirateMap/ChapterView/Content/Chapter1"));
    // 40 pixels is too short to change the chapter, compared with 340 in the swipe above.
    drag(640, 600);
    world.World().PlaySeconds(1);
    EXPECT_EQ(view.CurrentScreen(), 1) << "a short drag springs back";
    world.ButtonAt("LessonObj/PirateMap/PreviousChapter").Press();
    EXPECT_EQ(view.CurrentScreen(), 0);
}

// Follows a sign-out through its question and the parental gate, first with a wrong answer and
// then with the right one. The account must survive untouched until the right answer is given.
TEST(MainMenu, LogoutForgetsTheAccountAndOpensTheLogin)
{
    MenuWorld world;
    // Asserted, because if the values were not stored, the checks that they are gone at the end
    // would prove nothing.
    ASSERT_TRUE(GB::Prefs().SetText("Email", "ana@example.org"));
    ASSERT_TRUE(GB::Prefs().SetText("FirstName", "Ana"));
    GB::G_Profiles = { Profile(Profile_Character::Mermaid, 0, "Ana", true, 1, 1, 1, 1, 1, 1) };
    GB::G_SelectedProfile = GB::G_Profiles[0];
    world.EnterMenu();
    world.ButtonAt("ThemeScreen/LogoutButton").Press();
    EXPECT_TRUE(world.IsShown("LogoutMsg"));
    world.ButtonAt("LogoutMsg/Card/ConfirmButton").Press();
    // The gate is on by default: a child's tap on "sign out" goes no further than the question.
    world.World().Play(1);
    EXPECT_TRUE(world.IsShown("ParentalGate"));
    EXPECT_EQ(world.ActiveScene(), "03-Main");
    EXPECT_TRUE(GB::Prefs().HasKey("Email"));
    // With false the helper returns the first answer that does not read as the sum.
    gatetest::RightAnswer(world.World().GetRuntime(), false).Press();
    world.World().Play(1);
    EXPECT_EQ(world.ActiveScene(), "03-Main") << "a wrong answer signs nobody out";
    EXPECT_TRUE(GB::Prefs().HasKey("Email"));

    // The wrong answer ended the attempt, so the sign-out starts again from its button and the
    // gate has to be answered anew.
    world.ButtonAt("ThemeScreen/LogoutButton").Press();
    world.ButtonAt("LogoutMsg/Card/ConfirmButton").Press();
    gatetest::RightAnswer(world.World().GetRuntime()).Press();
    // The login scene is looked at after a frame, when the scene change has taken place.
    world.World().Play(1);
    EXPECT_EQ(world.ActiveScene(), "02-Login");
    EXPECT_FALSE(GB::Prefs().HasKey("Email"));
    EXPECT_FALSE(GB::Prefs().HasKey("FirstName"));
    EXPECT_TRUE(GB::G_Profiles.empty());
    EXPECT_EQ(GB::G_SelectedProfile, Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1))
        << "the next account starts afresh";
}

} // namespace
