/*
 * Checks how an AR lesson scene chooses its view and how its small character scripts behave, by
 * loading tiny scenes into a TestWorld and playing frames. The view mode tests set GB::isVRMode
 * before the scene loads, since the mode is taken from it at the start, and then read the state,
 * the button's picture and the log. The script tests show or hide objects, let time pass and look
 * at the animator flags or the picture's movement. GB outlives a world, so the tests that change
 * it reset it again at their end.
 */
#include "ar/ARSwitch.h"
#include "ar/CharacterMotion.h"
#include "ar/ParrotAnimationSelector.h"
#include "ar/PirateDadCtrl.h"
#include "ar/ScreenOrientationSwitch.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/scene3d/Animator.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// One screen and what both tablet checks should say about it; dpiLine is the log line ARSwitch
// should write.
struct TabletCase
{
    int width;
    int height;
    float dpi;
    engine::PlatformKind platform;
    bool tablet;
    // Empty when the screen is too small to be measured.
    const char* dpiLine;
};

// The inches in the table are the diagonal divided by the density: 2560 x 1600 has a diagonal of
// about 3019 pixels, and 3019 / 320 is about 9.4. The 780 x 600 case would come to almost 20
// inches, yet it is no tablet, because its longer side is under 800 and the size is not worked out
// at all.
TEST(TabletTest, LongerSideDensityAndPlatformDecide)
{
    const std::vector<TabletCase> cases {
        { 2560, 1600, 320, engine::PlatformKind::Android, true, "Dpi = 320" },  // about 9.4 inches
        { 1920, 1080, 420, engine::PlatformKind::Android, false, "Dpi = 420" }, // about 5.2 inches
        { 1280, 720, 100, engine::PlatformKind::IPhone, true, "Dpi = 100" },    // about 14.7 inches
        { 780, 600, 50, engine::PlatformKind::Android, false, "" },             // shorter than 800
        { 2560, 1600, 320, engine::PlatformKind::Linux, false, "Dpi = 320" },   // only phones and tablets
        { 1600, 2560, 320, engine::PlatformKind::Android, true,
          "Dpi = 320" }, // portrait: the longer side counts
        { 1080, 2340, 409.43f, engine::PlatformKind::Android, false, "Dpi = 409.43" }, // about 6.3 inches
        { 2048, 1536, 264.5f, engine::PlatformKind::IPhone, true, "Dpi = 264.5" },     // about 9.7 inches
    };
    for (const auto& c : cases)
    {
        // A new world for each case starts with an empty log, so the line count below belongs to
        // this case alone.
        engine::testing::TestWorld world;
        world.GetRuntime().GetScreen().SetSize(c.width, c.height);
        world.GetRuntime().GetScreen().SetDpi(c.dpi);
        world.GetRuntime().GetApplication().SetPlatform(c.platform);
        EXPECT_EQ(ARSwitch::IsTablet(), c.tablet) << c.width << "x" << c.height << " at " << c.dpi;
        // Asked in the same world after ARSwitch, so a density line from this check would raise
        // the count to two and fail the test.
        EXPECT_EQ(ScreenOrientationSwitch::IsTablet(), c.tablet);
        std::size_t dpiLines = 0;
        for (const std::string& text : world.Log().Texts())
        {
            dpiLines += text.starts_with("Dpi = ") ? 1 : 0;
        }
        EXPECT_EQ(dpiLines, std::string(c.dpiLine).empty() ? 0u : 1u) << "only ARSwitch logs, once";
        if (*c.dpiLine != '\0')
        {
            EXPECT_TRUE(world.Log().Contains(c.dpiLine)) << "the density as it is, fractions included";
        }
    }
}

// One opaque black pixel is enough, because the tests tell pictures apart by the texture's name.
engine::Sprite Picture(const char* name)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = texture->height = 1;
    texture->pixels = { 0, 0, 0, 255 };
    return engine::Sprite::Whole(texture);
}

// Reads the image on the button's own object, so it suits the fixture's button, which has no
// separate target graphic. Without a texture it gives an empty string. The scene must be loaded
// first, since _switchButton is set while it is built.
std::string Shown(const ARSwitch& mode)
{
    auto* image = mode._switchButton->GetObject().GetComponent<engine::Image>();
    return image->GetSprite().texture ? image->GetSprite().texture->name : "";
}

// Loads a lesson scene with one mode button. The start is a separate call and not SetUp, because
// each test picks the mode it starts in.
struct ARSceneFixture : ::testing::Test
{
    engine::testing::TempFolder content { "ar-content" };
    std::unique_ptr<engine::testing::TestWorld> world;
    ARSwitch* mode { nullptr };

    // GB is reset and given its mode before the load, because ARSwitch takes up the mode while the
    // scene starts.
    void Start(bool vrMode)
    {
        GB::ResetForNewRun();
        GB::isVRMode = vrMode;
        engine::testing::TestWorldOptions options;
        options.contentPath = content.Path().string();
        world = std::make_unique<engine::testing::TestWorld>(options);
        // Starting in portrait makes the later landscape check mean something: the orientation
        // must really have been changed.
        world->GetRuntime().GetScreen().SetOrientation(engine::ScreenOrientation::Portrait);
        world->Scenes().Register("AR110", [this](engine::Scene& scene) {
            engine::Object& object = scene.CreateObject("ARSwitch");
            mode = &object.AddComponent<ARSwitch>();
            engine::Object& button = scene.CreateObject("ModeButton");
            button.AddComponent<engine::Image>();
            // The button and pictures are set after AddComponent, yet the tests see the right
            // picture straight after Load. So the component must not need them while it is being
            // added, only once this callback has finished.
            mode->_switchButton = button.AddComponent<engine::Button>().SelfRef<engine::Button>();
            mode->_full = Picture("full");
            mode->_stereo = Picture("stereo");
        });
        // An empty menu scene, so that Exit has somewhere to go.
        world->Scenes().Register("03-Main", [](engine::Scene&) {});
        world->Load("AR110");
    }
    void TearDown() override
    {
        // The world goes first, so no component of the scene is still alive when the global state
        // is reset.
        world.reset();
        GB::ResetForNewRun();
    }
};

TEST_F(ARSceneFixture, StartsInStereoWhenVrWasChosen)
{
    Start(true);
    EXPECT_EQ(mode->_state, ARSwitch::state::STEREO);
    EXPECT_EQ(Shown(*mode), "stereo");
    EXPECT_FALSE(mode->_switchButton->GetObject().IsActiveSelf()) << "the button is hidden";
    EXPECT_EQ(world->GetRuntime().GetScreen().Orientation(), engine::ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(world->Log().Contains("isTable = False"));
    EXPECT_TRUE(world->Log().Contains("STEREO"));
    // FullScreen changes the state but leaves the button's picture as it was.
    mode->FullScreen();
    EXPECT_EQ(mode->_state, ARSwitch::state::FULL);
    EXPECT_EQ(Shown(*mode), "stereo");
}

TEST_F(ARSceneFixture, FullScreenModeStaysFullOnSwitch)
{
    Start(false);
    EXPECT_EQ(mode->_state, ARSwitch::state::FULL);
    EXPECT_EQ(Shown(*mode), "full");
    mode->Switch();
    EXPECT_EQ(mode->_state, ARSwitch::state::FULL);
    // One line is from the start and one from Switch, which goes through the full-screen path
    // again.
    EXPECT_EQ(world->Log().Count("FULL"), 2u);
}

// The button has two images here: its own frame and a child face that is its target graphic. The
// mode's picture has to land on the face, and the frame has to stay empty.
TEST(ARSwitchButtonTest, TheModeShowsOnTheImageTheButtonTints)
{
    GB::ResetForNewRun();
    GB::isVRMode = false;
    engine::testing::TestWorld world;
    ARSwitch* mode = nullptr;
    engine::Image* face = nullptr;
    engine::Image* frame = nullptr;
    world.Scenes().Register("AR110", [&](engine::Scene& scene) {
        mode = &scene.CreateObject("ARSwitch").AddComponent<ARSwitch>();
        engine::Object& button = scene.CreateObject("ModeButton");
        frame = &button.AddComponent<engine::Image>();
        face = &button.CreateChild("Face").AddComponent<engine::Image>();
        auto& control = button.AddComponent<engine::Button>();
        control.SetTargetGraphic(face);
        mode->_switchButton = control.SelfRef<engine::Button>();
        mode->_full = Picture("full");
        mode->_stereo = Picture("stereo");
    });
    world.Load("AR110");
    ASSERT_TRUE(face->GetSprite().texture);
    EXPECT_EQ(face->GetSprite().texture->name, "full");
    EXPECT_FALSE(frame->GetSprite().texture) << "another image of the button's object is not its image";
    GB::ResetForNewRun();
}

TEST_F(ARSceneFixture, ExitReturnsToTheLessonPanelsWithTheContentEmptied)
{
    Start(false);
    LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
    // The missing file still adds an entry, so the list has something to be emptied without any
    // real content on disk.
    loader.LoadAudioFileToList(false, "Learning/English/Pirate/Family/0/Audio/01"); // missing: a null entry
    ASSERT_EQ(loader.AudioLesson().size(), 1u);
    mode->Exit();
    // This flag makes the menu open on the lesson panels instead of the theme screen.
    EXPECT_TRUE(GB::isThemeSelect);
    EXPECT_TRUE(loader.AudioLesson().empty());
    EXPECT_TRUE(loader.TextLesson().empty());
    // The lists are empty as soon as Exit returns, but the scene is looked at only after a frame
    // has been played.
    world->Play(1);
    EXPECT_EQ(world->GetRuntime().Scenes().ActiveSceneName(), "03-Main");
}

// The title starts visible and is hidden by the load itself. The pose is checked on both sides of
// one second: still hidden at 0.95 s, shown at 1.05 s.
TEST(SceneScriptsTest, PirateDadHidesHisTitleThenShowsHisPoseASecondLater)
{
    engine::testing::TestWorld world;
    PirateDadCtrl* dad = nullptr;
    engine::Object* pose = nullptr;
    engine::Object* title = nullptr;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        dad = &scene.CreateObject("dad").AddComponent<PirateDadCtrl>();
        pose = &scene.CreateObject("pose");
        pose->SetActive(false);
        title = &scene.CreateObject("title");
        dad->tPose = pose->SelfRef();
        dad->title = title->SelfRef();
    });
    world.Load("S");
    EXPECT_FALSE(title->IsActiveSelf());
    world.PlaySeconds(0.95);
    EXPECT_FALSE(pose->IsActiveSelf());
    world.PlaySeconds(0.1);
    EXPECT_TRUE(pose->IsActiveSelf());
    dad->OnClickPirateHover();
    EXPECT_TRUE(world.Log().Contains("Pirate hover"));
}

TEST(SceneScriptsTest, TheParrotsFlagsReachItsAnimatorEachTimeItIsShown)
{
    engine::testing::TestWorld world;
    engine::Object& parrot = world.GetRuntime().CreateObject("parrot");
    // Kept hidden while the flags are set, because they are passed on at the moment the object is
    // shown.
    parrot.SetActive(false);
    auto& animator = parrot.AddComponent<engine::Animator>();
    auto& selector = parrot.AddComponent<ParrotAnimationSelector>();
    selector.ParrotAnimation = animator.SelfRef<engine::Animator>();
    selector.IsFlying2 = true;
    selector.IsWaving = true;
    parrot.SetActive(true);
    EXPECT_TRUE(animator.GetBool("Flying2"));
    EXPECT_TRUE(animator.GetBool("Waving"));
    EXPECT_FALSE(animator.GetBool("Flying"));
    parrot.SetActive(false);
    // Changed while hidden. The second showing must also write the flags that are now false, or
    // the animator would keep Waving from the first time.
    selector.IsWaving = false;
    selector.IsSleeping = true;
    parrot.SetActive(true);
    EXPECT_FALSE(animator.GetBool("Waving"));
    EXPECT_TRUE(animator.GetBool("Sleeping"));
}

// Which way a character's picture moves over two seconds for the flags its animator holds.
struct MotionCase
{
    // Animator flags set before the character is first shown; with none it should stand still.
    std::vector<const char*> flags;
    bool movesAcross;
    bool movesUp;
    bool breathes;
};

// googletest finds this by the parameter's type and prints the case with it when a test fails.
void PrintTo(const MotionCase& c, std::ostream* out)
{
    for (const char* flag : c.flags)
    {
        *out << flag << ' ';
    }
    *out << (c.movesAcross ? "across " : "") << (c.movesUp ? "up " : "") << (c.breathes ? "breathes" : "");
}

class CharacterMotionTest : public ::testing::TestWithParam<MotionCase>
{};

TEST_P(CharacterMotionTest, ThePictureMovesOnlyAsItsFlagsAsk)
{
    const MotionCase& c = GetParam();
    engine::testing::TestWorld world;
    engine::Object& parrot = world.GetRuntime().CreateObject("parrot");
    parrot.SetActive(false);
    parrot.AddComponent<engine::RectTransform>().SetAnchoredPosition({ -80, 95 });
    auto& animator = parrot.AddComponent<engine::Animator>();
    for (const char* flag : c.flags)
    {
        animator.SetBool(flag, true);
    }
    parrot.AddComponent<CharacterMotion>();
    parrot.SetActive(true);
    // The extremes start at the resting place, so a movement to one side counts too: going from x
    // = -80 to -77 and back gives a range of 3.
    float lowX = -80;
    float highX = -80;
    float lowY = 95;
    float highY = 95;
    float lowScale = 1;
    float highScale = 1;
    for (int frame = 0; frame < 120; ++frame)
    {
        world.Play(1);
        const engine::Vector2 at = parrot.GetComponent<engine::RectTransform>()->AnchoredPosition();
        lowX = std::min(lowX, at.x);
        highX = std::max(highX, at.x);
        lowY = std::min(lowY, at.y);
        highY = std::max(highY, at.y);
        lowScale = std::min(lowScale, parrot.LocalTransform().localScale.x);
        highScale = std::max(highScale, parrot.LocalTransform().localScale.x);
    }
    // A range of up to 2 units counts as standing still, and for the scale up to 0.01, so tiny
    // drifts do not count as movement.
    EXPECT_EQ(highX - lowX > 2, c.movesAcross) << lowX << ".." << highX;
    EXPECT_EQ(highY - lowY > 2, c.movesUp) << lowY << ".." << highY;
    EXPECT_EQ(highScale - lowScale > 0.01f, c.breathes) << lowScale << ".." << highScale;
    // Never far from its place: it stays in its corner.
    EXPECT_GE(lowY, 95 - 20);
    // There is more room upward than downward: y may range from 75 to 125.
    EXPECT_LE(highY, 95 + 30);
    EXPECT_LE(highX - lowX, 20);
}

// Waving alone moves the picture across only, so the upward movement in the pair comes with
// Talking. Sleeping changes the scale and leaves the place alone.
INSTANTIATE_TEST_SUITE_P(Flags, CharacterMotionTest,
                         ::testing::Values(MotionCase { {}, false, false, false },
                                           MotionCase { { "Talking", "Waving" }, true, true, false },
                                           MotionCase { { "Waving" }, true, false, false },
                                           MotionCase { { "Flying" }, false, true, false },
                                           MotionCase { { "Jumping" }, false, true, false },
                                           MotionCase { { "Sleeping" }, false, false, true }));

} // namespace
