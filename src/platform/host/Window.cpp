/*
 * Opens the app's SDL window, or an offscreen target when there is no display, and runs each frame
 * through it. Open picks the mode, has OpenWindow or OpenOffscreen make the render device, and
 * only then installs the object in the runtime. From there Render draws and presents a frame,
 * while Poll passes on what the event queue holds. The device's size feeds the runtime's Screen
 * through UpdateScreen, at the start, on window changes and after a turn. A null m_window is what
 * marks offscreen running.
 */
#include "platform/host/Window.h"

#include "platform/runtime/Log.h"

#include <SDL.h>
#include <cstdlib>

namespace engine {
namespace {

bool EnvironmentSays(const char* name, std::initializer_list<std::string_view> values)
{
    // The match is exact and case-sensitive: with SG_HEADLESS, "true" counts and "TRUE" does not.
    // An unset variable matches nothing.
    const char* value = std::getenv(name);
    if (value == nullptr)
    {
        return false;
    }
    for (std::string_view wanted : values)
    {
        if (wanted == value)
        {
            return true;
        }
    }
    return false;
}

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

bool IsPortrait(ScreenOrientation orientation)
{
    return orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
}

bool IsLandscape(ScreenOrientation orientation)
{
    return orientation == ScreenOrientation::LandscapeLeft ||
           orientation == ScreenOrientation::LandscapeRight;
}

} // namespace

Result<std::shared_ptr<Window>> Window::Open(Runtime& runtime, WindowOptions options)
{
    if (options.width <= 0 || options.height <= 0)
    {
        return Result<std::shared_ptr<Window>>::Fail("the window size must be positive");
    }
    std::shared_ptr<Window> window(new Window(runtime, std::move(options)));
    // The options were moved into the window, so from here on they must be read from its copy.
    const WindowOptions& chosen = window->m_options;
    bool headless = chosen.mode == WindowMode::Headless;
    std::string why = "asked for";
    // Only Auto looks at the environment. Windowed goes straight to SDL, and Headless skips the
    // attempt.
    if (chosen.mode == WindowMode::Auto)
    {
        if (EnvironmentSays("SG_HEADLESS", { "1", "true", "yes" }))
        {
            headless = true;
            why = "SG_HEADLESS is set";
        }
        else if (EnvironmentSays("SDL_VIDEODRIVER", { "dummy", "offscreen" }))
        {
            headless = true;
            why = "SDL_VIDEODRIVER has no display";
        }
        else if (!HasDisplay())
        {
            headless = true;
            why = "no display";
        }
    }
    if (!headless)
    {
        Status opened = window->OpenWindow();
        if (!opened)
        {
            // An explicit Windowed request fails with SDL's reason, whereas Auto carries on
            // offscreen and logs that reason.
            if (chosen.mode == WindowMode::Windowed)
            {
                return opened.Propagate();
            }
            headless = true;
            why = opened.Error();
        }
    }
    if (headless)
    {
        Status offscreen = window->OpenOffscreen();
        if (!offscreen)
        {
            return offscreen.Propagate();
        }
        Log::Info("Running without a window (" + why + "): frames are drawn offscreen at " +
                  std::to_string(chosen.width) + "x" + std::to_string(chosen.height));
    }
    // The orientation in force now counts as applied, so the size from the options stands until
    // the app picks another one.
    window->m_appliedOrientation = runtime.GetScreen().Orientation();
    // Needs m_device, so it must come after one of the two open paths has succeeded.
    window->UpdateScreen();
    runtime.SetRenderer(window);
    runtime.SetInputSource(window);
    runtime.SetFacility<Window>(window);
    runtime.SetFacility<SdlEventQueue>(window->m_queue);
    return Result<std::shared_ptr<Window>>::Ok(std::move(window));
}

Window::Window(Runtime& runtime, WindowOptions options)
    : m_runtime(&runtime), m_options(std::move(options)), m_queue(SdlEventQueue::Open(runtime))
{
    // UpdateScreen dereferences m_device, so the queue must not be polled before Open has made the
    // device.
    m_queue->OnWindowChanged([this] { UpdateScreen(); });
}

Window::~Window()
{
    // Teardown runs opposite to creation: the device draws through the renderer, and the renderer
    // belongs to the window.
    m_device.reset();
    if (m_renderer != nullptr)
    {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
    }
    if (m_gyroscope != nullptr)
    {
        SDL_SensorClose(m_gyroscope);
    }
    // SDL counts subsystem starts, so a quit is due only for a start that succeeded here.
    if (m_sensorsStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
    if (m_videoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::OpenGyroscope()
{
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
    {
        return;
    }
    m_sensorsStarted = true;
    // Stops at the first gyroscope that opens; one that fails to open leaves the pointer null and
    // the search goes on. The sensor is held open because SDL sends events only for opened
    // sensors.
    for (int i = 0; i < SDL_NumSensors() && m_gyroscope == nullptr; ++i)
    {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO)
        {
            m_gyroscope = SDL_SensorOpen(i);
        }
    }
    if (m_gyroscope != nullptr)
    {
        Log::Info(std::string("Gyroscope: ") + SDL_SensorGetName(m_gyroscope));
    }
}

Status Window::OpenWindow()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return Status::Fail(std::string("no video: ") + SDL_GetError());
    }
    // Noted at once, so the destructor balances the start even if a later step fails. On failure,
    // whatever was already created stays in the members for OpenOffscreen or the destructor to
    // release.
    m_videoStarted = true;
    m_window =
        SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         m_options.width, m_options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr)
    {
        return Status::Fail(std::string("cannot open a window: ") + SDL_GetError());
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (m_options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    m_renderer = SDL_CreateRenderer(m_window, -1, flags);
    if (m_renderer == nullptr)
    {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "): drawing in software");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_renderer == nullptr)
    {
        return Status::Fail(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    Log::Info(std::string("Window open on the ") + SDL_GetCurrentVideoDriver() + " video driver, " +
              std::to_string(m_options.width) + " x " + std::to_string(m_options.height));
    // The renderer is asked what it really got, since the software fallback is created without the
    // vsync flag. If the query fails, the zeroed info reads as not vsynced.
    SDL_RendererInfo info {};
    SDL_GetRendererInfo(m_renderer, &info);
    m_vsynced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_device = RenderDevice::ForRenderer(m_renderer, m_options.fonts);
    m_queue->SetWindow(m_window);
    m_queue->OpenGamepads();
    OpenGyroscope();
    return Status::Ok();
}

Status Window::OpenOffscreen()
{
    // Clears what a failed OpenWindow left behind. No device uses this renderer yet, because
    // OpenWindow makes the device after its last failing step.
    if (m_renderer != nullptr)
    {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    m_queue->SetWindow(nullptr);
    auto device = RenderDevice::CreateOffscreen(m_options.width, m_options.height, m_options.fonts);
    if (!device)
    {
        return device.Propagate();
    }
    m_device = std::move(device).Value();
    return Status::Ok();
}

void Window::UpdateScreen()
{
    Screen& screen = m_runtime->GetScreen();
    Vector2 size = m_device->Size();
    screen.SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    if (m_window != nullptr)
    {
        float dpi = 0;
        // When SDL has no answer or reports zero, the Screen keeps its earlier density.
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        {
            screen.SetDpi(dpi);
        }
    }
}

void Window::ApplyOrientation()
{
    ScreenOrientation wanted = m_runtime->GetScreen().Orientation();
    if (wanted == m_appliedOrientation)
    {
        return;
    }
    // Recorded even when no turn follows, so each change is handled once and a user who later
    // resizes the window is not overruled.
    m_appliedOrientation = wanted;
    Vector2 size = m_device->Size();
    // Turns only a frame of the opposite shape: 1280x720 asked for Portrait becomes 720x1280,
    // while a square frame stays as it is.
    bool turn = (IsPortrait(wanted) && size.x > size.y) || (IsLandscape(wanted) && size.y > size.x);
    if (!turn)
    {
        return;
    }
    if (m_window != nullptr)
    {
        int width = 0;
        int height = 0;
        // Swaps the window's own size, not the device's, because SDL_SetWindowSize takes window
        // coordinates, which can differ from pixels on a high-density display.
        SDL_GetWindowSize(m_window, &width, &height);
        SDL_SetWindowSize(m_window, height, width);
    }
    else if (Status resized = m_device->Resize(static_cast<int>(size.y), static_cast<int>(size.x)); !resized)
    {
        Log::Warning("Cannot turn the offscreen frame: " + resized.Error());
    }
    UpdateScreen();
}

void Window::Render(Runtime& runtime)
{
    // Comes before BeginFrame so that this frame is already drawn at the turned size.
    ApplyOrientation();
    m_device->BeginFrame(Color::Black());
    m_drawer.Draw(runtime, *m_device);
    // Taken after drawing, so a capture requested during Draw still gets this frame. The explicit
    // clear is needed because a moved-from string has no guaranteed content, and the request must
    // not repeat.
    std::string capture = std::move(m_pendingCapture);
    m_pendingCapture.clear();
    if (capture.empty() && !m_options.capturePath.empty() &&
        runtime.GetTime().FrameCount() == m_options.captureFrame)
    {
        capture = m_options.capturePath;
    }
    if (!capture.empty())
    {
        // Must precede the present call, after which SDL no longer guarantees the back buffer's
        // content.
        if (Status saved = m_device->SavePng(capture); saved)
        {
            Log::Info("Frame " + std::to_string(runtime.GetTime().FrameCount()) + " written to " + capture);
        }
        else
        {
            Log::Error("Cannot write the frame: " + saved.Error());
        }
    }
    m_device->EndFrame();
    if (m_renderer != nullptr)
    {
        SDL_RenderPresent(m_renderer);
    }
}

void Window::Poll(std::vector<InputEvent>& events)
{
    m_queue->Poll(events);
}

} // namespace engine
