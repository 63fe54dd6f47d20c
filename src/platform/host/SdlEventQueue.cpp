/*
 * Translates between SDL's event queue and the engine's input events, in both directions. Poll
 * drains the queue and appends engine events, while the Push methods build SDL events from engine
 * values and put them in that same queue, so simulated input goes through the same mapping as a
 * real device's when Poll next runs. ToScreen and ToWindow convert between window coordinates,
 * with y down from the top, and screen pixels, with y up from the bottom. The held viewer buttons,
 * the open pads and the last stick position are kept from one poll to the next.
 */
#include "platform/host/SdlEventQueue.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {
namespace {

// Left, right and keypad variants fold into one engine key, so they can't be told apart
// afterwards. Keys outside the table give no value, and Poll then sends no key event for them;
// typed characters arrive separately as text.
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
    // "+" shares its key with "=" on most keyboards: either is the plus key.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return Key::Minus;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return Key::Alt;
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

// SDL's KMOD_SHIFT, KMOD_CTRL and KMOD_ALT cover the left and right bits together, so either side
// sets the engine flag. The left-hand bits that FromModifiers writes therefore read back as the
// same flags.
unsigned ToModifiers(Uint16 mod)
{
    return ((mod & KMOD_SHIFT) != 0 ? kShift : 0u) | ((mod & KMOD_CTRL) != 0 ? kControl : 0u) |
           ((mod & KMOD_ALT) != 0 ? kAlt : 0u);
}

Uint16 FromModifiers(unsigned modifiers)
{
    return static_cast<Uint16>(((modifiers & kShift) != 0 ? KMOD_LSHIFT : 0) |
                               ((modifiers & kControl) != 0 ? KMOD_LCTRL : 0) |
                               ((modifiers & kAlt) != 0 ? KMOD_LALT : 0));
}

std::optional<MouseButton> MapMouseButton(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

Uint8 SdlButton(MouseButton button)
{
    switch (button)
    {
    case MouseButton::Right:
        return SDL_BUTTON_RIGHT;
    case MouseButton::Middle:
        return SDL_BUTTON_MIDDLE;
    default:
        return SDL_BUTTON_LEFT;
    }
}

// A stick's axis, -1..1, with the slack of a resting stick taken out.
float StickAxis(Sint16 value)
{
    constexpr float kDeadZone = 0.15f;
    // Sint16 reaches -32768, which divides to just below -1, hence the clamp.
    float axis = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    float size = std::abs(axis);
    // The rest of the travel is stretched to start at 0, so the value doesn't jump when it leaves
    // the dead zone: a half-pushed stick gives (0.5 - 0.15) / 0.85, about 0.41, and a full push
    // still gives 1.
    return size <= kDeadZone ? 0.0f : std::copysign((size - kDeadZone) / (1 - kDeadZone), axis);
}

// SDL copies the event into its queue, so a caller may change and push the same one again. A
// failure is only logged, not returned.
void Push(SDL_Event& event)
{
    if (SDL_PushEvent(&event) < 0)
    {
        Log::Warning(std::string("An input event was not queued: ") + SDL_GetError());
    }
}

} // namespace

std::shared_ptr<SdlEventQueue> SdlEventQueue::Open(Runtime& runtime)
{
    return std::shared_ptr<SdlEventQueue>(new SdlEventQueue(runtime));
}

SdlEventQueue::SdlEventQueue(Runtime& runtime) : m_runtime(&runtime)
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
    {
        Log::Warning(std::string("No input events: ") + SDL_GetError());
    }
    // Whatever was queued before this object existed is dropped, so the first Poll starts from an
    // empty queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Pads are closed while their subsystem is still running, since shutting it down first would leave
// these pointers dangling.
SdlEventQueue::~SdlEventQueue()
{
    for (void* pad : m_gamepads)
    {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    }
    // SDL counts each subsystem's starts, so the gamepad one is only released if OpenGamepads took
    // it.
    if (m_gamepadsStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlEventQueue::OpenGamepads()
{
    // A second call does nothing. After a failed start the flag stays false, so a later call tries
    // again.
    if (m_gamepadsStarted || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        return;
    }
    // The pads plugged in now arrive as added devices at the first poll.
    m_gamepadsStarted = true;
}

// The window's size and the screen's pixel size can differ on high-density displays. With an
// 800x600 window and a 1600x1200 screen, window point (100, 50) becomes (200, 1100).
Vector2 SdlEventQueue::ToScreen(float windowX, float windowY) const
{
    const Screen& screen = m_runtime->GetScreen();
    auto pixelsX = static_cast<float>(screen.Width());
    auto pixelsY = static_cast<float>(screen.Height());
    int width = 0;
    int height = 0;
    if (m_window != nullptr)
    {
        SDL_GetWindowSize(m_window, &width, &height);
    }
    // Without a window, or with one of zero size, the scale falls back to 1 instead of dividing by
    // zero.
    float scaleX = width > 0 ? pixelsX / static_cast<float>(width) : 1;
    float scaleY = height > 0 ? pixelsY / static_cast<float>(height) : 1;
    return { windowX * scaleX, pixelsY - windowY * scaleY };
}

// The inverse of ToScreen: with the same sizes, (200, 1100) goes back to (100, 50).
Vector2 SdlEventQueue::ToWindow(Vector2 screen) const
{
    const Screen& model = m_runtime->GetScreen();
    auto pixelsX = static_cast<float>(model.Width());
    auto pixelsY = static_cast<float>(model.Height());
    int width = 0;
    int height = 0;
    if (m_window != nullptr)
    {
        SDL_GetWindowSize(m_window, &width, &height);
    }
    float scaleX = width > 0 && pixelsX > 0 ? static_cast<float>(width) / pixelsX : 1;
    float scaleY = height > 0 && pixelsY > 0 ? static_cast<float>(height) / pixelsY : 1;
    // SDL's mouse events carry whole numbers, so the point is rounded here rather than cut off by
    // the callers' casts. Where one window unit spans several pixels, a point may come back
    // slightly moved.
    return { std::round(screen.x * scaleX), std::round((pixelsY - screen.y) * scaleY) };
}

bool SdlEventQueue::HasTextFocus() const
{
    const EventSystem* events = EventSystem::Current(*m_runtime);
    // With no current event system nothing can be typed into, which counts as no focus.
    return events != nullptr && events->HasTextFocus();
}

// The held buttons are an SDL mask as ButtonMask builds it. Poll passes on only the position of a
// motion.
void SdlEventQueue::PushMouseMotion(Vector2 at, unsigned heldButtons)
{
    Vector2 window = ToWindow(at);
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = m_window != nullptr ? SDL_GetWindowID(m_window) : 0;
    event.motion.state = heldButtons;
    event.motion.x = static_cast<Sint32>(window.x);
    event.motion.y = static_cast<Sint32>(window.y);
    Push(event);
}

void SdlEventQueue::PushMouseButton(Vector2 at, MouseButton button, bool down)
{
    Vector2 window = ToWindow(at);
    SDL_Event event {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = m_window != nullptr ? SDL_GetWindowID(m_window) : 0;
    event.button.button = SdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(window.x);
    event.button.y = static_cast<Sint32>(window.y);
    Push(event);
}

void SdlEventQueue::PushWheel(Vector2 at, int clicks)
{
    // Poll's wheel event carries no pointer position, so the pointer is moved to the spot first.
    PushMouseMotion(at);
    Vector2 window = ToWindow(at);
    SDL_Event event {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = m_window != nullptr ? SDL_GetWindowID(m_window) : 0;
    event.wheel.y = clicks;
    // Poll prefers the precise value over the whole clicks, so both are filled in alike.
    event.wheel.preciseY = static_cast<float>(clicks);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = static_cast<Sint32>(window.x);
    event.wheel.mouseY = static_cast<Sint32>(window.y);
    Push(event);
}

// Returns false, with nothing queued, when SDL doesn't know the name. True means the name was
// known, even for a key Poll has no mapping for.
bool SdlEventQueue::PushKey(const std::string& keyName, unsigned modifiers, bool down, bool repeat)
{
    SDL_Keycode code = SDL_GetKeyFromName(keyName.c_str());
    if (code == SDLK_UNKNOWN)
    {
        return false;
    }
    SDL_Event event {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = m_window != nullptr ? SDL_GetWindowID(m_window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    // Pushing a key event doesn't change SDL's own modifier state, so the modifiers have to travel
    // inside the event.
    event.key.keysym.mod = FromModifiers(modifiers);
    Push(event);
    return true;
}

void SdlEventQueue::PushText(const std::string& utf8)
{
    // SDL's text events hold a few bytes each: a longer text goes as several, cut between
    // characters.
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    size_t at = 0;
    while (at < utf8.size())
    {
        // Steps back while the cut would fall on a UTF-8 continuation byte. With room for 31
        // bytes, 30 ASCII letters followed by a two-byte character are cut at 30, and that
        // character opens the next event.
        size_t length = std::min(kRoom, utf8.size() - at);
        while (at + length < utf8.size() && length > 0 &&
               (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
        {
            --length;
        }
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = m_window != nullptr ? SDL_GetWindowID(m_window) : 0;
        // The event starts zeroed and the length leaves at least one byte over, so the text stays
        // terminated.
        std::memcpy(event.text.text, utf8.data() + at, length);
        Push(event);
        at += length;
    }
}

// Sends one event per axis, as SDL does, so Poll reports two stick positions: the new x with the
// old y, then both new. Poll also applies the dead zone, so a pushed 0.5 arrives as about 0.41.
void SdlEventQueue::PushRightStick(Vector2 position)
{
    auto axis = [](float value) {
        return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    };
    SDL_Event event {};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    event.caxis.value = axis(position.x);
    Push(event);
    // SDL's sticks count y downwards.
    event.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    event.caxis.value = axis(-position.y);
    Push(event);
}

// Asks as if no text field had focus, so Space and Return count. A name SDL knows but neither
// table maps, such as "A", gives false, though PushKey would accept it.
bool SdlEventQueue::ReadsKey(const std::string& keyName)
{
    SDL_Keycode code = SDL_GetKeyFromName(keyName.c_str());
    return code != SDLK_UNKNOWN && (MapKey(code) || MapViewerKey(code, false));
}

// The names are spelled as SDL_GetKeyFromName expects, so they can be handed to PushKey. Ask for
// one modifier at a time, since a combination matches no case.
const char* SdlEventQueue::ModifierKeyName(KeyModifier modifier)
{
    switch (modifier)
    {
    case kShift:
        return "Left Shift";
    case kControl:
        return "Left Ctrl";
    case kAlt:
        return "Left Alt";
    default:
        return "";
    }
}

// SDL numbers buttons from 1 and gives each one bit: left is 1, middle 2, right 4.
unsigned SdlEventQueue::ButtonMask(MouseButton button)
{
    return SDL_BUTTON(SdlButton(button));
}

// Runs until the queue is empty and keeps its order, so simulated and real input come out
// interleaved as they were queued.
void SdlEventQueue::Poll(std::vector<InputEvent>& events)
{
    using Kind = InputEvent::Kind;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            // Quitting doesn't end the loop: events queued behind the request are still delivered.
            m_runtime->GetApplication().Quit();
            break;
        case SDL_WINDOWEVENT:
            if ((event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) &&
                m_windowChanged)
            {
                m_windowChanged();
            }
            break;
        case SDL_MOUSEMOTION:
            events.push_back({ .kind = Kind::MouseMove,
                               .position = ToScreen(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y)) });
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Buttons other than left, right and middle are dropped.
            if (std::optional<MouseButton> button = MapMouseButton(event.button.button))
            {
                events.push_back(
                    { .kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                      .position =
                          ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                      .mouseButton = *button });
            }
            break;
        case SDL_MOUSEWHEEL:
        {
            float notches =
                event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            // A flipped wheel reports its values with the opposite sign, which is undone here.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            {
                notches = -notches;
            }
            // The position's y holds the number of notches, not a place on the screen.
            events.push_back({ .kind = Kind::Wheel, .position = { 0, notches } });
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            const Screen& screen = m_runtime->GetScreen();
            auto width = static_cast<float>(screen.Width());
            auto height = static_cast<float>(screen.Height());
            Kind kind = event.type == SDL_FINGERDOWN ? Kind::TouchDown
                        : event.type == SDL_FINGERUP ? Kind::TouchUp
                                                     : Kind::TouchMove;
            // SDL gives finger positions as 0..1 fractions from the top left, so they scale by the
            // pixel size directly, without ToScreen. A touch a quarter of the way down a
            // 1200-pixel screen gets y = 900.
            events.push_back({ .kind = kind,
                               .fingerId = static_cast<int>(event.tfinger.fingerId),
                               .position = { event.tfinger.x * width, (1 - event.tfinger.y) * height } });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            bool down = event.type == SDL_KEYDOWN;
            SDL_Keycode code = event.key.keysym.sym;
            // One press can produce both a key event and a viewer button event: Space does so when
            // no text field has focus.
            if (std::optional<Key> key = MapKey(code))
            {
                events.push_back({ .kind = down ? Kind::KeyDown : Kind::KeyUp,
                                   .key = *key,
                                   .modifiers = ToModifiers(event.key.keysym.mod),
                                   .repeat = event.key.repeat != 0 });
            }
            // Releases follow the press, whatever the focus did in between.
            std::optional<ViewerButton> button = MapViewerKey(code, down && HasTextFocus());
            if (button && event.key.repeat == 0)
            {
                bool& held = m_viewerKeyDown[static_cast<size_t>(*button)];
                // Only changes are reported. Space pressed while typing never sets the flag, so
                // its release sends no button-up even if the focus has gone by then. Space and
                // Return share the trigger: pressing the second while the first is held adds
                // nothing, and the first release ends it.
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
            // A long text from PushText arrives here as several text events, in order.
            events.push_back({ .kind = Kind::Text, .text = event.text.text });
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device this number is a device index; for a removed one it is an
            // instance ID, which is why removal compares against the joystick's instance ID.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
            {
                m_gamepads.push_back(pad);
                Log::Info(std::string("Gamepad: ") + SDL_GameControllerName(pad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(m_gamepads, [&](void* pad) {
                auto* controller = static_cast<SDL_GameController*>(pad);
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != event.cdevice.which)
                {
                    return false;
                }
                SDL_GameControllerClose(controller);
                return true;
            });
            // An unplugged pad sends no centring motion, so the stick would otherwise stay
            // deflected. The position is shared by all pads, so removing any of them resets it.
            m_stick = {};
            events.push_back({ .kind = Kind::RightStick, .position = m_stick });
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
            {
                // SDL reports one axis at a time; the other half of the position comes from the
                // stored stick. SDL's y grows downwards, so a stick pushed fully up reads -1 and
                // is stored as 1.
                float axis = StickAxis(event.caxis.value);
                (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ? m_stick.x : m_stick.y) =
                    event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ? axis : -axis;
                events.push_back({ .kind = Kind::RightStick, .position = m_stick });
            }
            break;
        case SDL_SENSORUPDATE:
            // The lookup gives null when the sensor is no longer open, and sensors other than
            // gyroscopes are ignored.
            if (SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
                sensor != nullptr && SDL_SensorGetType(sensor) == SDL_SENSOR_GYRO)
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
