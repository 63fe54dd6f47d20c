#include "platform/host/Window.h"

#include "platform/runtime/Log.h"
#include "platform/ui/EventSystem.h"

#include <SDL.h>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

bool EnvironmentSays(const char* name, std::initializer_list<std::string_view> values)
{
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
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

std::optional<Key> MapKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    default:
        return std::nullopt;
    }
}

// The viewer button a key stands for; whether it does depends on the text focus for some.
std::optional<ViewerButton> MapViewerKey(SDL_Keycode key, bool textFocus)
{
    switch (key)
    {
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return textFocus ? std::nullopt : std::optional(ViewerButton::Trigger);
    case SDLK_F1:
        return ViewerButton::Settings;
    case SDLK_F2:
        return ViewerButton::Close;
    default:
        return std::nullopt;
    }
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
    const WindowOptions& chosen = window->m_options;
    bool headless = chosen.mode == WindowMode::Headless;
    std::string why = "asked for";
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
            if (chosen.mode == WindowMode::Windowed)
            {
                return Result<std::shared_ptr<Window>>::Fail(opened.Error());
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
            return Result<std::shared_ptr<Window>>::Fail(offscreen.Error());
        }
        Log::Info("Running without a window (" + why + "): frames are drawn offscreen at " +
                  std::to_string(chosen.width) + "x" + std::to_string(chosen.height));
    }
    window->m_appliedOrientation = runtime.GetScreen().Orientation();
    window->UpdateScreen();
    runtime.SetRenderer(window);
    runtime.SetInputSource(window);
    runtime.SetFacility<Window>(window);
    return Result<std::shared_ptr<Window>>::Ok(std::move(window));
}

Window::Window(Runtime& runtime, WindowOptions options) : m_runtime(&runtime), m_options(std::move(options))
{}

Window::~Window()
{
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
    SDL_RendererInfo info {};
    SDL_GetRendererInfo(m_renderer, &info);
    m_vsynced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_device = RenderDevice::ForRenderer(m_renderer, m_options.fonts);
    OpenGyroscope();
    return Status::Ok();
}

Status Window::OpenOffscreen()
{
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
    auto device = RenderDevice::CreateOffscreen(m_options.width, m_options.height, m_options.fonts);
    if (!device)
    {
        return Status::Fail(device.Error());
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
    m_appliedOrientation = wanted;
    Vector2 size = m_device->Size();
    bool turn = (IsPortrait(wanted) && size.x > size.y) || (IsLandscape(wanted) && size.y > size.x);
    if (!turn)
    {
        return;
    }
    if (m_window != nullptr)
    {
        int width = 0;
        int height = 0;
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
    ApplyOrientation();
    m_device->BeginFrame(Color::Black());
    m_drawer.Draw(runtime, *m_device);
    std::string capture = std::move(m_pendingCapture);
    m_pendingCapture.clear();
    if (capture.empty() && !m_options.capturePath.empty() &&
        runtime.GetTime().FrameCount() == m_options.captureFrame)
    {
        capture = m_options.capturePath;
    }
    if (!capture.empty())
    {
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

Vector2 Window::ToScreen(float windowX, float windowY) const
{
    Vector2 pixels = m_device->Size();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    float scaleX = width > 0 ? pixels.x / static_cast<float>(width) : 1;
    float scaleY = height > 0 ? pixels.y / static_cast<float>(height) : 1;
    return { windowX * scaleX, pixels.y - windowY * scaleY };
}

bool Window::HasTextFocus() const
{
    const EventSystem* events = EventSystem::Current(*m_runtime);
    return events != nullptr && events->HasTextFocus();
}

void Window::Poll(std::vector<InputEvent>& events)
{
    if (m_window == nullptr)
    {
        return;
    }
    using Kind = InputEvent::Kind;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            m_runtime->GetApplication().Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
            {
                UpdateScreen();
            }
            break;
        case SDL_MOUSEMOTION:
            events.push_back({ .kind = Kind::MouseMove,
                               .position = ToScreen(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y)) });
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
            {
                events.push_back(
                    { .kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                      .position =
                          ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) });
            }
            break;
        case SDL_MOUSEWHEEL:
            events.push_back({ .kind = Kind::Wheel, .position = { 0, static_cast<float>(event.wheel.y) } });
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            Vector2 size = m_device->Size();
            Kind kind = event.type == SDL_FINGERDOWN ? Kind::TouchDown
                        : event.type == SDL_FINGERUP ? Kind::TouchUp
                                                     : Kind::TouchMove;
            events.push_back({ .kind = kind,
                               .fingerId = static_cast<int>(event.tfinger.fingerId),
                               .position = { event.tfinger.x * size.x, (1 - event.tfinger.y) * size.y } });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            bool down = event.type == SDL_KEYDOWN;
            SDL_Keycode code = event.key.keysym.sym;
            if (std::optional<Key> key = MapKey(code))
            {
                events.push_back({ .kind = down ? Kind::KeyDown : Kind::KeyUp, .key = *key });
            }
            // Releases follow the press, whatever the focus did in between.
            std::optional<ViewerButton> button = MapViewerKey(code, down && HasTextFocus());
            if (button && event.key.repeat == 0)
            {
                bool& held = m_viewerKeyDown[static_cast<size_t>(*button)];
                if (down != held)
                {
                    held = down;
                    events.push_back(
                        { .kind = down ? Kind::ViewerButtonDown : Kind::ViewerButtonUp, .button = *button });
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            events.push_back({ .kind = Kind::Text, .text = event.text.text });
            break;
        case SDL_SENSORUPDATE:
            if (m_gyroscope != nullptr && event.sensor.which == SDL_SensorGetInstanceID(m_gyroscope))
            {
                // Radians a second about the device's own axes (x right and y up along its long
                // edge when upright). The lesson scenes hold the device in landscape left, so up
                // for the head is the device's +x and right for it is the device's -y.
                events.push_back(
                    { .kind = Kind::Gyroscope,
                      .rate = { -event.sensor.data[1] * kRadToDeg, -event.sensor.data[0] * kRadToDeg,
                                event.sensor.data[2] * kRadToDeg } });
            }
            break;
        default:
            break;
        }
    }
}

} // namespace engine
