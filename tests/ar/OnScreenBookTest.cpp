// The book on screen over an AR lesson, played with a person's input (taps, drags, the wheel and
// keys) on the real recogniser watching the virtual camera: what shows when, which page lies, and
// that the recogniser finds the pages laid.
#include "ar/OnScreenBook.h"

#include "LessonWorld.h"
#include "ar/Celebration.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempFolder.h"
#include "platform/tracking/CameraSetup.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ARLessonScene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::InputEvent;
using engine::Key;
using Kind = engine::InputEvent::Kind;
using Pages = std::vector<std::string>;

using ar_test::kBook;

std::string Page(int n)
{
    return "Pirate/Family/0/" + std::to_string(n);
}

struct OnScreenBookTest : ::testing::Test, ar_test::LessonWorld
{
    engine::testing::TempFolder cache { "target-cache" };

    void SetUp() override
    {
        GB::ResetForNewRun();
        Make();
        if (world)
        {
            world->Camera()->SetCameraNoise(false);
        }
    }
    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }
    engine::Runtime& Runtime() { return world->GetRuntime(); }
    engine::CameraTrackerSettings Lockstep()
    {
        engine::CameraTrackerSettings settings;
        settings.delivery = engine::FrameDelivery::Lockstep;
        settings.cacheFolder = cache.Path();
        return settings;
    }
    void WatchVirtualCamera()
    {
        engine::UseCamera(Runtime(), { .kind = engine::CameraChoice::Kind::Virtual }, Lockstep());
    }
    // What the menu does before it opens the lesson, then the lesson's first frames.
    void OpenLesson()
    {
        LoadExercise("Pirate", "Family", 0);
        world->Load("AR110");
        world->Play(2);
    }
    // What the lesson's back button does.
    void LeaveLesson()
    {
        LessonLanguageManager::INSTANCE().UnloadAll();
        world->Load("03-Main");
        world->Play(2);
    }
    OnScreenBook& Book() { return *Runtime().FindFirstObjectOfType<OnScreenBook>(); }
    bool Shown(const std::string& name)
    {
        engine::Object* object = Runtime().FindObject(name);
        return object != nullptr && object->IsActiveInHierarchy();
    }
    engine::Vector2 Centre(const std::string& name)
    {
        engine::Object* object = Runtime().FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        const engine::Rect rect = object->GetComponent<engine::RectTransform>()->ScreenRect();
        return { rect.x + rect.width / 2, rect.y + rect.height / 2 };
    }
    // A finger's tap on the object's middle: down one frame, up the next.
    void Tap(const std::string& name)
    {
        const engine::Vector2 at = Centre(name);
        world->Input().Queue(0, { .kind = Kind::MouseDown, .position = at });
        world->Input().Queue(1, { .kind = Kind::MouseUp, .position = at });
        world->Play(2);
    }
    // A press at `from`, moved to `to` over ten frames, released there.
    void Drag(engine::Vector2 from, engine::Vector2 to)
    {
        world->Input().Queue(0, { .kind = Kind::MouseDown, .position = from });
        for (int step = 1; step <= 10; ++step)
        {
            world->Input().Queue(
                step, { .kind = Kind::MouseMove, .position = from + (to - from) * (step / 10.0f) });
        }
        world->Input().Queue(11, { .kind = Kind::MouseUp, .position = to });
        world->Play(12);
    }
    void Press(engine::Key key, bool shift = false)
    {
        if (shift)
        {
            world->Input().Queue(0, { .kind = Kind::KeyDown, .key = Key::Shift });
        }
        world->Input().Queue(0, { .kind = Kind::KeyDown, .key = key });
        world->Input().Queue(1, { .kind = Kind::KeyUp, .key = key });
        if (shift)
        {
            world->Input().Queue(1, { .kind = Kind::KeyUp, .key = Key::Shift });
        }
        world->Play(2);
    }
    void Type(const std::string& text)
    {
        world->Input().Queue({ .kind = Kind::Text, .text = text });
        world->Play(1);
    }
    Pages Laid() { return world->Camera()->Pages(); }
    // Frames until the recogniser has confirmed what lies (two frames in a row, one late) and let
    // go of what was taken away (after half a second).
    std::vector<std::string> Found()
    {
        world->Play(7, 0.1f);
        return world->Tracker().TrackedNames();
    }
};

TEST_F(OnScreenBookTest, PageButtonsLayTheLessonsPagesInItsOrderAndTheRecogniserFindsEach)
{
    WatchVirtualCamera();
    OpenLesson();
    ASSERT_TRUE(Shown("NextPage"));
    EXPECT_EQ(Laid(), Pages {}) << "the lesson opens on the bare table";
    Tap("NextPage");
    EXPECT_EQ(Laid(), Pages { Page(0) });
    EXPECT_EQ(Found(), Pages { "0" });
    EXPECT_TRUE(Runtime().FindObject("0")->FindChild("Content")->IsActiveSelf())
        << "the page's content stands";
    Tap("PrevPage");
    EXPECT_EQ(Laid(), Pages { Page(0) }) << "nothing before the first page";
    for (int page = 1; page < 6; ++page)
    {
        Tap("NextPage");
        ASSERT_EQ(Laid(), Pages { Page(page) });
    }
    Tap("PrevPage");
    EXPECT_EQ(Laid(), Pages { Page(4) });
    EXPECT_EQ(Found(), Pages { "4" });
    for (int page = 5; page < 12; ++page)
    {
        Tap("NextPage");
        ASSERT_EQ(Laid(), Pages { Page(page) });
    }
    Tap("NextPage");
    EXPECT_EQ(Laid(), Pages { Page(11) }) << "nothing after the last page";
    // The last page found ends the lesson: its celebration covers the book from then on.
    EXPECT_EQ(Found(), Pages { "11" });
    Celebration* party = Runtime().FindFirstObjectOfType<Celebration>();
    ASSERT_NE(party, nullptr);
    EXPECT_TRUE(party->IsRunning());
}

TEST_F(OnScreenBookTest, AThumbnailLaysItsPageAndShiftOrTheSwitchLaysASecondBesideIt)
{
    WatchVirtualCamera();
    OpenLesson();
    Tap("BookPage3");
    EXPECT_EQ(Laid(), Pages { Page(3) });
    EXPECT_EQ(Found(), Pages { "3" });
    // Shift held while the second page is tapped: both in view, in the book's order.
    world->Input().Queue({ .kind = Kind::KeyDown, .key = engine::Key::Shift });
    Tap("BookPage2");
    world->Input().Queue({ .kind = Kind::KeyUp, .key = Key::Shift });
    world->Play(1);
    EXPECT_EQ(Laid(), (Pages { Page(2), Page(3) }));
    EXPECT_EQ(Found(), (Pages { "2", "3" }));
    Tap("BookPage5");
    EXPECT_EQ(Laid(), Pages { Page(5) }) << "without Shift a tap lays one page";
    Tap("TwoPages");
    EXPECT_TRUE(Book().IsTwoPages());
    Tap("BookPage6");
    EXPECT_EQ(Laid(), (Pages { Page(5), Page(6) }));
    // The lit frames say which pages lie.
    auto frameColour = [&](const std::string& name) {
        return Runtime().FindObject(name)->GetComponent<engine::Image>()->GetColor();
    };
    world->Play(1);
    EXPECT_EQ(frameColour("BookPage5"), frameColour("BookPage6"));
    EXPECT_NE(frameColour("BookPage5"), frameColour("BookPage4"));
    Tap("TwoPages");
    Tap("BookPage8");
    EXPECT_EQ(Laid(), Pages { Page(8) });
    Tap("BookAway");
    EXPECT_EQ(Laid(), Pages {});
    EXPECT_EQ(Found(), Pages {}) << "the page is lost with the book taken away";
}

TEST_F(OnScreenBookTest, DraggingThePictureTiltsAndTurnsThePageUpToFiftyFiveDegreesTheWheelBringsItNearer)
{
    WatchVirtualCamera();
    OpenLesson();
    Tap("NextPage");
    const engine::Vector2 middle { 640, 360 };
    Drag(middle, middle + engine::Vector2 { 0, 50 });
    EXPECT_NEAR(world->Camera()->View().tiltDegrees, 15, 0.01);
    EXPECT_EQ(Found(), Pages { "0" }) << "still found, tilted";
    Drag(middle, middle + engine::Vector2 { 100, 300 });
    EXPECT_FLOAT_EQ(world->Camera()->View().tiltDegrees, 55) << "no steeper than the recogniser follows";
    EXPECT_NEAR(world->Camera()->View().turnDegrees, 30, 0.01);
    Drag(middle, middle + engine::Vector2 { -400, 0 });
    EXPECT_FLOAT_EQ(world->Camera()->View().turnDegrees, -55);
    // A press that starts on a button is the button's, whatever the finger does next.
    const engine::VirtualView before = world->Camera()->View();
    Drag(Centre("NextPage"), Centre("NextPage") + engine::Vector2 { 0, -200 });
    EXPECT_EQ(world->Camera()->View().tiltDegrees, before.tiltDegrees);
    EXPECT_EQ(world->Camera()->View().turnDegrees, before.turnDegrees);
    world->Input().Queue({ .kind = Kind::Wheel, .position = { 0, 2 } });
    world->Play(1);
    EXPECT_NEAR(world->Camera()->View().distance, 0.81, 0.001) << "two notches nearer";
    world->Input().Queue({ .kind = Kind::Wheel, .position = { 0, -4 } });
    world->Play(1);
    EXPECT_GT(world->Camera()->View().distance, 1.2f);
}

TEST_F(OnScreenBookTest, KeysStepThePagesTiltTurnMoveAndTakeTheBookAway)
{
    WatchVirtualCamera();
    OpenLesson();
    struct Step
    {
        engine::Key key;
        bool shift;
        Pages laid;
        float tilt;
        float turn;
    };
    const Step steps[] = {
        { Key::Right, false, { Page(0) }, 0, 0 },  { Key::PageDown, false, { Page(1) }, 0, 0 },
        { Key::Right, false, { Page(2) }, 0, 0 },  { Key::Left, false, { Page(1) }, 0, 0 },
        { Key::PageUp, false, { Page(0) }, 0, 0 }, { Key::Up, true, { Page(0) }, 5, 0 },
        { Key::Up, true, { Page(0) }, 10, 0 },     { Key::Right, true, { Page(0) }, 10, 5 },
        { Key::Left, true, { Page(0) }, 10, 0 },   { Key::Left, true, { Page(0) }, 10, -5 },
        { Key::Down, true, { Page(0) }, 5, -5 },   { Key::Space, false, {}, 5, -5 },
        { Key::Right, false, { Page(0) }, 5, -5 },
    };
    for (const Step& step : steps)
    {
        Press(step.key, step.shift);
        const engine::VirtualView view = world->Camera()->View();
        EXPECT_EQ(Laid(), step.laid) << int(step.key) << " shift " << step.shift;
        EXPECT_FLOAT_EQ(view.tiltDegrees, step.tilt) << int(step.key);
        EXPECT_FLOAT_EQ(view.turnDegrees, step.turn) << int(step.key);
    }
    Press(Key::Plus);
    EXPECT_NEAR(world->Camera()->View().distance, 0.9, 0.001);
    Press(Key::Minus);
    Press(Key::Minus);
    EXPECT_NEAR(world->Camera()->View().distance, 0.9 / 0.81, 0.001);
    // The "+" a keyboard also types moves the page once, not twice.
    Type("+");
    EXPECT_NEAR(world->Camera()->View().distance, 0.9 / 0.81, 0.001);
}

// A webcam, a video or a folder of pictures is a real book in front of a camera: no book on
// screen then, and its keys and drags leave the virtual camera alone. A camera that stops hands
// over to the virtual camera, and the book on screen comes with it.
TEST_F(OnScreenBookTest, TheBookShowsOnlyWhileTheVirtualCameraIsWatched)
{
    engine::VirtualCamera table((kBook / "Book").string());
    table.ShowNothing();
    auto frames = std::vector<std::shared_ptr<const engine::Texture>>(
        40, std::make_shared<engine::Texture>(table.Render(0)));
    world->Tracker().SetBackend(std::make_shared<engine::CameraTracker>(
        std::make_shared<engine::FrameSequence>(frames, "unplugged"),
        Runtime().GetFacilityShared<engine::VirtualCamera>(), Lockstep()));
    OpenLesson();
    EXPECT_FALSE(Shown("OnScreenBook"));
    EXPECT_FALSE(Shown("BookHint"));
    Press(Key::Right);
    Drag({ 640, 360 }, { 640, 500 });
    EXPECT_EQ(Laid(), Pages {});
    EXPECT_FLOAT_EQ(world->Camera()->View().tiltDegrees, 0);
    world->Play(40);
    ASSERT_TRUE(Shown("OnScreenBook")) << "the camera stopped; the book on screen took its place";
    EXPECT_TRUE(Shown("BookHint"));
    Tap("NextPage");
    EXPECT_EQ(Laid(), Pages { Page(0) });
}

TEST_F(OnScreenBookTest, WithoutAnyCameraTrackerTheBookStaysHidden)
{
    // The scripted tracker of the engine's own tests: nothing is laid on a virtual camera there.
    OpenLesson();
    EXPECT_FALSE(Shown("OnScreenBook"));
    EXPECT_FALSE(Book().IsShown());
}

TEST_F(OnScreenBookTest, ThePictureOfHowShowsOnceAndGoesAtTheFirstPageOrAfterAWhile)
{
    WatchVirtualCamera();
    OpenLesson();
    ASSERT_TRUE(Shown("BookHint"));
    Tap("NextPage");
    EXPECT_FALSE(Shown("BookHint")) << "the first page laid shows the child found it out";
    EXPECT_EQ(GB::Prefs().GetInt(OnScreenBook::kHintShownKey, 0), 1);
    LeaveLesson();
    OpenLesson();
    EXPECT_TRUE(Shown("NextPage"));
    EXPECT_FALSE(Shown("BookHint")) << "once per device";

    ASSERT_TRUE(GB::Prefs().DeleteKey(OnScreenBook::kHintShownKey).IsOk());
    LeaveLesson();
    OpenLesson();
    ASSERT_TRUE(Shown("BookHint"));
    world->PlaySeconds(OnScreenBook::kHintSeconds - 1, 0.25f);
    EXPECT_TRUE(Shown("BookHint"));
    world->PlaySeconds(1.5, 0.25f);
    EXPECT_FALSE(Shown("BookHint")) << "left alone, it goes after a few seconds";
}

// In the viewer the child cannot touch the phone, but a person at a window without a webcam still
// steers the page: the book on screen is there in both eyes' lesson.
TEST_F(OnScreenBookTest, InTheViewerTheBookOnScreenStillLaysThePages)
{
    GB::isVRMode = true;
    WatchVirtualCamera();
    OpenLesson();
    ASSERT_TRUE(Shown("NextPage"));
    Tap("NextPage");
    EXPECT_EQ(Found(), Pages { "0" });
    auto shot = engine::testing::Screenshot::Attach(Runtime(), 1280, 720).Value();
    world->Play(1);
    ASSERT_TRUE(
        shot->SavePng(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, "on-screen-book-viewer")).IsOk());
}

struct LanguageCase
{
    LanguageType language;
    const char* shot;
};

class OnScreenBookShotTest : public OnScreenBookTest, public ::testing::WithParamInterface<LanguageCase>
{};

// The book with a page laid and tilted, as a parent sees it under each interface language.
TEST_P(OnScreenBookShotTest, APageLaidAndTiltedIsFoundAndDrawnWithTheControlsAroundIt)
{
    GB::G_Lang = GetParam().language;
    WatchVirtualCamera();
    OpenLesson();
    Tap("BookPage1");
    Drag({ 640, 300 }, { 700, 400 });
    ASSERT_EQ(Found(), Pages { "1" });
    world->PlaySeconds(1);
    auto shot = engine::testing::Screenshot::Attach(Runtime(), 1280, 720).Value();
    world->Play(1);
    ASSERT_TRUE(shot->SavePng(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, GetParam().shot)).IsOk());
    // The page buttons are drawn in their orange, the lit frame of the page laid in its yellow
    // (the shot's rows count from the bottom, as the screen's do).
    const engine::testing::Pixel orange { 250, 140, 26, 255 };
    const engine::Vector2 next = Centre("NextPage");
    EXPECT_TRUE(shot->At(int(next.x), int(next.y) - 60).Near(orange, 40));
    const engine::Vector2 thumb = Centre("BookPage1");
    EXPECT_TRUE(shot->At(int(thumb.x) - 33, int(thumb.y)).Near({ 255, 199, 26, 255 }, 40));
}

INSTANTIATE_TEST_SUITE_P(Languages, OnScreenBookShotTest,
                         ::testing::Values(LanguageCase { LanguageType::English, "on-screen-book-english" },
                                           LanguageCase { LanguageType::Espanol, "on-screen-book-espanol" },
                                           LanguageCase { LanguageType::French, "on-screen-book-french" }),
                         [](const auto& info) { return std::string(info.param.shot).substr(15); });

} // namespace
