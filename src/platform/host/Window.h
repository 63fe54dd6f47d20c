#pragma once

#include "platform/host/FrameDrawer.h"
#include "platform/host/SdlEventQueue.h"
#include "platform/render/RenderDevice.h"
#include "platform/runtime/Result.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_Sensor;

namespace engine {

enum class WindowMode
{
    // A window when a display is there, offscreen drawing otherwise.
    Auto,
    Windowed,
    // Never a window: draws into memory (tests, CI, screenshots).
    Headless,
};

struct WindowOptions
{
    std::string title { "Storyglass" };
    // Landscape unless the app asks for a portrait orientation.
    int width { 1280 };
    int height { 720 };
    WindowMode mode { WindowMode::Auto };
    bool vsync { true };
    FontFiles fonts { FontFiles::Default() };
    // When set, the frame whose frame count is `captureFrame` is written there as PNG.
    std::string capturePath;
    uint64_t captureFrame { 0 };
};

// The app's one window: it draws each frame (the runtime's FrameRenderer), turns SDL's events
// into the runtime's input (its InputSource, through its SdlEventQueue, which it installs as a
// facility too: offscreen, only what is pushed into the queue arrives), and keeps the Screen model's size and
// density in line with the window. Without a display (no DISPLAY or WAYLAND_DISPLAY, SDL_VIDEODRIVER set to
// dummy or offscreen, SG_HEADLESS=1, or SDL failing to open one) it draws offscreen instead and
// says so in the log.
//
// Keys, besides the Input model's own keys:
//   Escape           Key::Escape (back; the app decides what it does)
//   Space, Return    ViewerButton::Trigger, unless an input field has the focus
//   F1               ViewerButton::Settings
//   F2               ViewerButton::Close
// The left mouse button is the primary button (the right and middle ones arrive as buttons of
// their own); touches arrive as touches, and SDL's mouse events for the first finger as the
// mouse. Gamepads plugged in give their right stick; a gyroscope, its rates. An app orientation of Portrait
// (or Landscape) makes the window taller than wide (or wider than tall).
//
//   engine::Runtime runtime({ .dataPath = path });
//   auto window = engine::Window::Open(runtime);      // check, then:
//   engine::RunMainLoop(runtime, {});
class Window : public FrameRenderer, public InputSource
{
public:
    // Opens the window (or the offscreen target) and installs it in the runtime as renderer,
    // input source and facility. Fails only when not even offscreen drawing works.
    [[nodiscard]] static Result<std::shared_ptr<Window>> Open(Runtime& runtime, WindowOptions options = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    bool IsHeadless() const { return m_window == nullptr; }
    // Presenting waits for the display: the main loop need not pace itself.
    bool IsVsynced() const { return m_vsynced; }
    RenderDevice& Device() { return *m_device; }
    const FrameStats& LastFrameStats() const { return m_drawer.LastStats(); }
    // The next drawn frame is written to `path` as PNG (a failure is logged).
    void RequestCapture(std::string path) { m_pendingCapture = std::move(path); }

    void Render(Runtime& runtime) override;
    void Poll(std::vector<InputEvent>& events) override;

private:
    Window(Runtime& runtime, WindowOptions options);
    Status OpenWindow();
    Status OpenOffscreen();
    // The device's gyroscope when it has one; none is no fault.
    void OpenGyroscope();
    void UpdateScreen();
    void ApplyOrientation();

    Runtime* m_runtime { nullptr };
    WindowOptions m_options;
    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    _SDL_Sensor* m_gyroscope { nullptr };
    bool m_sensorsStarted { false };
    std::shared_ptr<SdlEventQueue> m_queue;
    std::unique_ptr<RenderDevice> m_device;
    FrameDrawer m_drawer;
    std::string m_pendingCapture;
    ScreenOrientation m_appliedOrientation { ScreenOrientation::LandscapeLeft };
    bool m_videoStarted { false };
    bool m_vsynced { false };
};

} // namespace engine
