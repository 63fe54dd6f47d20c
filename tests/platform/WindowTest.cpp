/*
 * Checks the application window in its two forms: headless, where frames are drawn offscreen and
 * can be written to a file, and a real SDL window on the dummy video driver, where events pushed
 * into SDL's queue must come out as the runtime's input. Environment variables steer which form is
 * opened, so they are set before the window and restored after the test. Input is read after
 * playing a frame, since that is when queued events are taken in. The last tests watch the
 * renderer's text and texture caches through their counters.
 */
#include "platform/host/Window.h"

#include "UiFixtures.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/WindowEvents.h"
#include "platform/ui/InputField.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::testing::Screenshot;
namespace events = engine::testing::WindowEvents;

// Sets an environment variable (or removes it) for one test, then puts it back.
class ScopedEnv
{
public:
    // A null value removes the variable. The old value is copied into a string because the pointer
    // from getenv may stop being valid once the environment is changed.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
        {
            m_old = old;
        }
        if (value != nullptr)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }
    // An empty optional means the variable did not exist before, so it is removed again. A
    // variable that was set to an empty string is put back as such.
    ~ScopedEnv()
    {
        if (m_old)
        {
            setenv(m_name, m_old->c_str(), 1);
        }
        else
        {
            unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(WindowTest, HeadlessWindowFeedsTheScreenAndWritesTheAskedFrame)
{
    engine::testing::TestWorld world;
    // Written below the test world's own data path, so the capture does not land in the working
    // directory.
    std::string path = (world.DataPath() / "frame.png").string();
    auto window = engine::Window::Open(world.GetRuntime(), { .width = 640,
                                                             .height = 360,
                                                             .mode = engine::WindowMode::Headless,
                                                             .capturePath = path,
                                                             .captureFrame = 2 });
    ASSERT_TRUE(window) << window.Error();
    EXPECT_TRUE(window.Value()->IsHeadless());
    EXPECT_TRUE(
        world.Log().Contains("Running without a window (asked for): frames are drawn offscreen at 640x360"));
    EXPECT_EQ(world.GetRuntime().Options().dataPath.empty(), false);
    EXPECT_EQ(world.GetRuntime().GetScreen().Width(), 640);
    EXPECT_EQ(world.GetRuntime().GetScreen().Height(), 360);
    // Opening also registers the window with the runtime, and what is found there is the same
    // object, not a second one.
    EXPECT_EQ(world.GetRuntime().GetFacility<engine::Window>(), window.Value().get());

    // The capture was asked for frame 2, so after one frame there must be no file yet.
    world.Play(1);
    EXPECT_FALSE(std::filesystem::exists(path));
    world.Play(1);
    EXPECT_TRUE(world.Log().Contains("Frame 2 written to " + path));
    auto frame = Screenshot::LoadPng(path);
    ASSERT_TRUE(frame) << frame.Error();
    EXPECT_EQ(frame.Value().width, 640);

    // Asking for portrait turns the frame.
    world.GetRuntime().GetScreen().SetOrientation(engine::ScreenOrientation::Portrait);
    world.Play(1);
    EXPECT_EQ(world.GetRuntime().GetScreen().Width(), 360);
    EXPECT_EQ(world.GetRuntime().GetScreen().Height(), 640);
}

TEST(WindowTest, AutoModeWithoutADisplaySaysItRunsHeadless)
{
    // Removes whatever could point to a display on the machine running the test, so that the
    // automatic choice comes out the same on a desktop and on a build server.
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    {
        // Confined to this block, so the first window and world are gone before the variable is
        // set for the second half.
        ScopedEnv headless("SG_HEADLESS", nullptr);
        engine::testing::TestWorld world;
        auto window = engine::Window::Open(world.GetRuntime());
        ASSERT_TRUE(window) << window.Error();
        EXPECT_TRUE(window.Value()->IsHeadless());
        EXPECT_TRUE(world.Log().Contains(
            "Running without a window (no display): frames are drawn offscreen at 1280x720"));
    }
    ScopedEnv headless("SG_HEADLESS", "1");
    // A display now seems to exist, yet the explicit setting must win and be the reason logged.
    // This is the second guard on the same variable: destruction runs in reverse, so it first
    // restores the unset state and the outer guard then restores the original value.
    ScopedEnv fakeDisplay("DISPLAY", ":99");
    engine::testing::TestWorld world;
    auto window = engine::Window::Open(world.GetRuntime());
    ASSERT_TRUE(window) << window.Error();
    EXPECT_TRUE(world.Log().Contains(
        "Running without a window (SG_HEADLESS is set): frames are drawn offscreen at 1280x720"));
}

// A real SDL window on SDL's dummy video driver: events pushed into SDL's queue come out as
// the runtime's input.
class WindowEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto opened = engine::Window::Open(world.GetRuntime(), { .mode = engine::WindowMode::Windowed });
        ASSERT_TRUE(opened) << opened.Error();
        window = opened.Value();
        ASSERT_FALSE(window->IsHeadless());
    }

    // Must stay the first member. Members are built in order and destroyed in reverse, so the
    // dummy driver is chosen before the window opens and stays chosen until window and world are
    // gone.
    ScopedEnv driver { "SDL_VIDEODRIVER", "dummy" };
    engine::testing::TestWorld world;
    std::shared_ptr<engine::Window> window;
};

TEST_F(WindowEventsTest, MouseTouchAndTextArriveInScreenCoordinates)
{
    const engine::Input& input = world.GetRuntime().GetInput();
    events::MouseButton(true, 100, 20);
    events::Text("é");
    events::Finger(true, 3, 0.5f, 0.25f);
    world.Play(1);
    EXPECT_TRUE(input.GetMouseButtonDown());
    // SDL counts y from the top and the runtime from the bottom. On the 720 high window, 20 from
    // the top becomes 700.
    EXPECT_EQ(input.MousePosition(), (engine::Vector2 { 100, 700 }));
    EXPECT_EQ(input.TextTyped(), "é");
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    // Finger positions arrive as fractions of the window: half of 1280 is 640, and a quarter down
    // from the top of 720 leaves 540 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, (engine::Vector2 { 640, 540 }));

    events::MouseMotion(200, 100);
    events::MouseButton(false, 200, 100);
    world.Play(1);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.MousePosition(), (engine::Vector2 { 200, 620 }));

    // Closing the window only raises a request that the application can read; the runtime goes on
    // playing frames.
    events::Quit();
    world.Play(1);
    EXPECT_TRUE(world.GetRuntime().GetApplication().IsQuitRequested());
}

TEST_F(WindowEventsTest, KeysBecomeKeysAndViewerButtons)
{
    const engine::Input& input = world.GetRuntime().GetInput();
    // An empty key means that no key is checked for this row; an empty button means that no viewer
    // button may react.
    struct KeyCase
    {
        const char* name;
        std::optional<engine::Key> key;
        std::optional<engine::ViewerButton> button;
    };
    for (const KeyCase& item : { KeyCase { "Escape", engine::Key::Escape, std::nullopt },
                                 KeyCase { "Space", engine::Key::Space, engine::ViewerButton::Trigger },
                                 KeyCase { "Return", engine::Key::Return, engine::ViewerButton::Trigger },
                                 KeyCase { "F1", std::nullopt, engine::ViewerButton::Settings },
                                 KeyCase { "F2", std::nullopt, engine::ViewerButton::Close },
                                 KeyCase { "Backspace", engine::Key::Backspace, std::nullopt } })
    {
        events::Key(true, item.name);
        world.Play(1);
        if (item.key)
        {
            EXPECT_TRUE(input.GetKeyDown(*item.key)) << item.name;
        }
        for (auto button :
             { engine::ViewerButton::Trigger, engine::ViewerButton::Settings, engine::ViewerButton::Close })
        {
            // Checks all three buttons for each key, so one that reacts wrongly is caught too. An
            // empty optional never equals a value, so Escape and Backspace expect false three
            // times.
            EXPECT_EQ(input.GetViewerButtonDown(button), item.button == button) << item.name;
        }
        // Releasing the key before the next row keeps its state from leaking into that row, and
        // shows that the viewer button is let go with it.
        events::Key(false, item.name);
        world.Play(1);
        if (item.button)
        {
            EXPECT_FALSE(input.GetViewerButton(*item.button)) << item.name;
        }
    }
}

TEST_F(WindowEventsTest, ReturnAndSpaceAreTextKeysWhileAFieldHasTheFocus)
{
    world.Scenes().Register("Form", [](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        engine::Object& object = sgtest::AddPlaced(canvas, "Field", { 0, 0, 200, 40 });
        object.AddComponent<engine::Image>();
        object.AddComponent<engine::InputField>();
    });
    world.Load("Form");
    // This local has the same name as the namespace alias. Both work side by side because a name
    // before "::" is looked up among namespaces and types only, so the pushes below still reach
    // the alias.
    auto* events = engine::EventSystem::Current(world.GetRuntime());
    // Gives the field the focus directly, without a click. While it has it, Space remains a key
    // but must not count as the viewer's trigger.
    events->SetSelected(world.GetRuntime().FindObject("Canvas/Field"));
    ASSERT_TRUE(events->HasTextFocus());
    const engine::Input& input = world.GetRuntime().GetInput();
    events::Key(true, "Space");
    world.Play(1);
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Space));
    EXPECT_FALSE(input.GetViewerButtonDown(engine::ViewerButton::Trigger));
    events::Key(false, "Space");
    events::Key(true, "Return");
    world.Play(1);
    // Return ended the edit, so the field lost the focus in the same frame.
    EXPECT_FALSE(input.GetViewerButtonDown(engine::ViewerButton::Trigger));
    EXPECT_FALSE(events->HasTextFocus());
}

TEST_F(WindowEventsTest, AScriptsStepsReachTheAppThroughTheWindowsOwnQueue)
{
    auto player = engine::ScriptPlayer::FromText(world.GetRuntime(), R"({"steps": [
        {"drag": {"from": [100, 100], "to": [300, 100], "seconds": 0.1}},
        {"key": "Shift+Up"}, {"wait_frames": 1}
    ]})");
    ASSERT_TRUE(player) << player.Error();
    player.Value()->Install(window);
    const engine::Input& input = world.GetRuntime().GetInput();
    bool upWithShift = false;
    float rightmostHeld = 0;
    // The bound of 60 frames ends the loop even if the script never finishes.
    for (int frame = 0; frame < 60 && !player.Value()->IsFinished(); ++frame)
    {
        world.Play(1);
        // A key counts as down only in the frame it was pressed, so the result is latched across
        // frames.
        upWithShift = upWithShift || (input.GetKeyDown(engine::Key::Up) && input.HasModifier(engine::kShift));
        // Follows the pointer only while the button is held, so reaching 300 shows that the drag
        // itself got to its end point.
        rightmostHeld =
            input.GetMouseButton() ? std::max(rightmostHeld, input.MousePosition().x) : rightmostHeld;
    }
    EXPECT_EQ(player.Value()->ExitCode(), 0) << player.Value()->Failure();
    EXPECT_FLOAT_EQ(rightmostHeld, 300);
    EXPECT_TRUE(upWithShift);
}

// --- Caches --------------------------------------------------------------------------------------

TEST(RenderCacheTest, UnchangedLabelsAreDrawnFromTheTextCache)
{
    engine::testing::TestWorld world;
    auto shot = Screenshot::Attach(world.GetRuntime(), 320, 240).Value();
    engine::Label* changing = nullptr;
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        for (int i = 0; i < 5; ++i)
        {
            // After the loop the pointer is left on the last of the five labels, the one changed
            // below.
            changing = &sgtest::AddLabel(canvas, "Label", { 0, i * 40.0f, 300, 40 },
                                         "Garçon " + std::to_string(i), 16);
        }
    });
    world.Load("UI");
    // Loading has already drawn the scene once, so the five different texts have each missed once.
    engine::TextCacheStats first = shot->Device().TextStats();
    EXPECT_EQ(first.misses, 5u);
    EXPECT_EQ(first.entries, 5u);
    world.Play(3);
    engine::TextCacheStats later = shot->Device().TextStats();
    EXPECT_EQ(later.misses, 5u);
    // Five labels drawn in each of three frames, all found in the cache.
    EXPECT_EQ(later.hits, first.hits + 15);
    changing->SetText("Niño");
    world.Play(1);
    EXPECT_EQ(shot->Device().TextStats().misses, 6u);
    // A new colour is new pixels; a new opacity is not.
    changing->SetColor({ 1, 0, 0, 1 });
    world.Play(1);
    // The colour before this was the seventh miss. Changing only its alpha to one half reuses the
    // same cached pixels, so the count stays at 7.
    changing->SetColor({ 1, 0, 0, 0.5f });
    world.Play(1);
    EXPECT_EQ(shot->Device().TextStats().misses, 7u);
}

TEST(RenderCacheTest, TexturesAreUploadedAgainWhenChangedAndDroppedWhenGone)
{
    engine::testing::TestWorld world;
    auto shot = Screenshot::Attach(world.GetRuntime(), 64, 48).Value();
    // The renderer's texture cache: an opaque picture is otherwise written straight, uncached.
    shot->Device().SetDirectDrawing(false);
    auto feed = sgtest::MakeTexture(4, 4, { 1, 0, 0, 1 }, { 1, 0, 0, 1 });
    engine::BackgroundImage* background = nullptr;
    world.Scenes().Register("AR", [&](engine::Scene& scene) {
        engine::Object& camera = scene.CreateObject("Camera");
        camera.AddComponent<engine::Camera>();
        background = &camera.AddComponent<engine::BackgroundImage>();
        background->SetTexture(feed);
    });
    world.Load("AR");
    EXPECT_TRUE(sgtest::PixelNear(*shot, 30, 20, sgtest::Rgb(255, 0, 0)));
    EXPECT_EQ(shot->Device().CachedTextureCount(), 1u);

    // The camera wrote the next frame into the same texture.
    for (size_t i = 0; i < feed->pixels.size(); i += 4)
    {
        // Pixels are four bytes each, red first and blue third, so this turns opaque red into
        // opaque blue in place, in the very texture that the background holds.
        feed->pixels[i] = 0;
        feed->pixels[i + 2] = 255;
    }
    world.Play(1);
    EXPECT_TRUE(sgtest::PixelNear(*shot, 30, 20, sgtest::Rgb(255, 0, 0))) << "not told yet";
    // The renderer does not compare pixels; it goes on drawing its uploaded copy until the change
    // is announced here.
    background->MarkTextureChanged();
    world.Play(1);
    EXPECT_TRUE(sgtest::PixelNear(*shot, 30, 20, sgtest::Rgb(0, 0, 255)));

    background->SetTexture(nullptr);
    // The background and this test both held the texture. Once both have let go, the next frame
    // drops the cached copy.
    feed.reset();
    world.Play(1);
    EXPECT_EQ(shot->Device().CachedTextureCount(), 0u);
}

} // namespace
