#pragma once

#include "platform/runtime/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int fingerId { 0 };
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase { TouchPhase::Began };
};

enum class Key
{
    Escape,
    Return,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Tab,
    Space,
    PageUp,
    PageDown,
    Plus,
    Minus,
    // The modifiers, as keys of their own (either side's).
    Shift,
    Control,
    Alt,
    Count,
};

// The modifier keys held when a key went down or up, as a mask of these bits.
enum KeyModifier : unsigned
{
    kNoModifier = 0,
    kShift = 1,
    kControl = 2,
    kAlt = 4,
};

enum class MouseButton
{
    Left,
    Right,
    Middle,
    Count,
};

// The viewer's own buttons.
enum class ViewerButton
{
    Trigger,
    Close,
    Settings,
    Count,
};

// What the user did, as an input source reports it. Positions are in screen pixels, origin at
// the bottom left (as touch positions are given to the system).
struct InputEvent
{
    enum class Kind
    {
        TouchDown,
        TouchMove,
        TouchUp,
        MouseDown,
        MouseMove,
        MouseUp,
        KeyDown,
        KeyUp,
        // A mouse wheel turned: `position.y` notches, positive away from the user.
        Wheel,
        Text,
        ViewerButtonDown,
        ViewerButtonUp,
        // A gyroscope's reading: `rate` in degrees a second, x looking up, y turning right.
        Gyroscope,
        // A gamepad's right stick: `position` from -1 to 1, x right, y up.
        RightStick,
    };
    Kind kind { Kind::MouseMove };
    int fingerId { 0 };
    Vector2 position;
    Key key { Key::Escape };
    ViewerButton button { ViewerButton::Trigger };
    // Which button a MouseDown or MouseUp is; only the left one is the primary button.
    MouseButton mouseButton { MouseButton::Left };
    // For key events: the modifiers held (KeyModifier bits); a repeat of a key held down.
    unsigned modifiers { kNoModifier };
    bool repeat { false };
    std::string text;
    Vector3 rate;
};

// The per-frame input state the components read. Filled in the input phase of each frame from
// the runtime's input source; "this frame" means since the previous input phase.
class Input
{
public:
    // Touches
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    // 0 <= index < TouchCount().
    const Touch& GetTouch(int index) const { return m_touches[static_cast<size_t>(index)]; }
    const std::vector<Touch>& Touches() const { return m_touches; }

    // Primary mouse button (a touch screen reports its first finger here too).
    bool GetMouseButtonDown() const { return m_mouseDown; }
    bool GetMouseButton() const { return m_mouseHeld; }
    bool GetMouseButtonUp() const { return m_mouseUp; }
    Vector2 MousePosition() const { return m_mousePosition; }
    // Any of the mouse's buttons (Left is the primary button above).
    bool GetMouseButtonDown(MouseButton button) const { return m_mouse[Index(button)].down; }
    bool GetMouseButton(MouseButton button) const { return m_mouse[Index(button)].held; }
    bool GetMouseButtonUp(MouseButton button) const { return m_mouse[Index(button)].up; }
    // The primary button was released this frame near where it was pressed: a click, not the end
    // of a drag (kClickSlopPixels apart at most, in both directions).
    bool GetMouseClick() const { return m_mouseUp && m_pressTravel <= kClickSlopPixels; }
    static constexpr float kClickSlopPixels = 8;
    // Mouse wheel notches turned this frame, positive away from the user.
    float WheelDelta() const { return m_wheel; }

    // Keys
    bool GetKeyDown(Key key) const { return m_keys[Index(key)].down; }
    bool GetKey(Key key) const { return m_keys[Index(key)].held; }
    bool GetKeyUp(Key key) const { return m_keys[Index(key)].up; }
    // Characters typed this frame, UTF-8.
    const std::string& TextTyped() const { return m_text; }
    // Editing keys pressed this frame, in order, for the focused input field.
    const std::vector<Key>& KeysPressed() const { return m_keysPressed; }
    // The modifiers held as of the latest key event (KeyModifier bits).
    unsigned Modifiers() const { return m_modifiers; }
    bool HasModifier(KeyModifier modifier) const { return (m_modifiers & modifier) != 0; }
    // How long the key has been held, in the unscaled seconds given to BeginFrame; 0 when up.
    float KeyHeldSeconds(Key key) const;

    // Gyroscope: the latest rates, kept until the next reading; zero on a device without one.
    bool HasGyroscope() const { return m_hasGyroscope; }
    Vector3 GyroscopeDegreesPerSecond() const { return m_gyroscope; }

    // A gamepad's right stick, -1 to 1 each way (x right, y up); zero at rest or without one.
    Vector2 RightStick() const { return m_rightStick; }

    // Viewer buttons
    bool GetViewerButtonDown(ViewerButton button) const { return m_viewer[Index(button)].down; }
    bool GetViewerButton(ViewerButton button) const { return m_viewer[Index(button)].held; }

    // Input phase: ends the previous frame's edges, then applies this frame's events in order.
    // `now` is the unscaled time of the frame, for how long keys are held.
    void BeginFrame(double now = 0);
    void Apply(const InputEvent& event);

private:
    struct ButtonState
    {
        bool down { false };
        bool held { false };
        bool up { false };
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    static size_t Index(ViewerButton button) { return static_cast<size_t>(button); }
    static size_t Index(MouseButton button) { return static_cast<size_t>(button); }
    void ApplyMouseButton(const InputEvent& event, bool pressed);
    static void Press(ButtonState& state, bool pressed);
    Touch* FindTouch(int fingerId);

    std::vector<Touch> m_touches;
    ButtonState m_keys[static_cast<size_t>(Key::Count)];
    ButtonState m_viewer[static_cast<size_t>(ViewerButton::Count)];
    ButtonState m_mouse[static_cast<size_t>(MouseButton::Count)];
    double m_keyPressedAt[static_cast<size_t>(Key::Count)] {};
    double m_now { 0 };
    unsigned m_modifiers { kNoModifier };
    Vector2 m_rightStick;
    Vector2 m_pressedAt;
    float m_pressTravel { 0 };
    std::vector<Key> m_keysPressed;
    std::string m_text;
    Vector2 m_mousePosition;
    float m_wheel { 0 };
    Vector3 m_gyroscope;
    bool m_hasGyroscope { false };
    bool m_mouseDown { false };
    bool m_mouseHeld { false };
    bool m_mouseUp { false };
};

// Where the runtime's input comes from: the window's event queue, or a test's script.
class InputSource
{
public:
    virtual ~InputSource() = default;
    // Called once per frame in the input phase; appends this frame's events in order.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

} // namespace engine
