#pragma once

#include "platform/runtime/Input.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Runtime;

// SDL's event queue as the runtime's input: what the desktop, a gamepad or a sensor put in it,
// and what a script pushes into it as a person's hand would, come out as the same InputEvents.
// The window owns one (a facility of the runtime); a run without a window can open its own.
//
//   auto queue = engine::SdlEventQueue::Open(runtime);
//   queue->PushMouseButton({ 100, 200 }, engine::MouseButton::Left, true);   // screen pixels
//   queue->Poll(events);                                                       // the press
//
// Keys besides the Input model's own: Space and Return are also the viewer's trigger unless an
// input field has the focus, F1 the viewer's settings, F2 its close button. The gamepad's right
// stick is the head's stick; a gyroscope's rates arrive for the head as well.
class SdlEventQueue : public InputSource
{
public:
    // Starts SDL's events (and empties the queue of what an earlier run left in it).
    static std::shared_ptr<SdlEventQueue> Open(Runtime& runtime);
    SdlEventQueue(const SdlEventQueue&) = delete;
    SdlEventQueue& operator=(const SdlEventQueue&) = delete;
    ~SdlEventQueue() override;

    // The window whose coordinates the events carry (null: window pixels are the screen's).
    void SetWindow(SDL_Window* window) { m_window = window; }
    // Called when the window's size or display changed.
    void OnWindowChanged(std::function<void()> changed) { m_windowChanged = std::move(changed); }
    // Opens the gamepads plugged in now and later; none is no fault.
    void OpenGamepads();

    void Poll(std::vector<InputEvent>& events) override;

    // A person's input, pushed into the queue. Positions are the runtime's screen pixels (origin
    // at the bottom left); the queue carries them in window coordinates as the desktop does.
    void PushMouseMotion(Vector2 at, unsigned heldButtons = 0);
    void PushMouseButton(Vector2 at, MouseButton button, bool down);
    // `clicks` notches, positive away from the user, with the pointer at `at`.
    void PushWheel(Vector2 at, int clicks);
    // `keyName` as SDL names keys ("Right", "Space", "Left Shift", "+"); false when SDL knows no
    // such key. `modifiers` are the KeyModifier bits held with it.
    bool PushKey(const std::string& keyName, unsigned modifiers, bool down, bool repeat = false);
    void PushText(const std::string& utf8);
    // The right stick at `position` (-1..1, x right, y up).
    void PushRightStick(Vector2 position);

    // Whether a key of that SDL name reaches the app (a key of the Input model or a viewer key).
    static bool ReadsKey(const std::string& keyName);
    // The SDL name of a modifier's left key ("Left Shift").
    static const char* ModifierKeyName(KeyModifier modifier);
    // The mouse-button bit of the held-buttons mask for PushMouseMotion.
    static unsigned ButtonMask(MouseButton button);

private:
    explicit SdlEventQueue(Runtime& runtime);
    Vector2 ToScreen(float windowX, float windowY) const;
    Vector2 ToWindow(Vector2 screen) const;
    bool HasTextFocus() const;

    Runtime* m_runtime { nullptr };
    SDL_Window* m_window { nullptr };
    std::function<void()> m_windowChanged;
    bool m_gamepadsStarted { false };
    std::vector<void*> m_gamepads;
    Vector2 m_stick;
    bool m_viewerKeyDown[static_cast<size_t>(ViewerButton::Count)] { false, false, false };
};

} // namespace engine
