/*
 * Turns a stream of input events into state that can be polled once a frame. BeginFrame comes
 * first and wipes what lasts one frame (edges, wheel, typed text, finished touches); Apply then
 * folds in the events in order, while held buttons, positions, modifiers and sensor readings carry
 * over. Buttons and keys go through Press, which derives the edges from the change in held; moves
 * and releases of a touch find their entry through FindTouch. The time given to BeginFrame stamps
 * key presses, so it must be set before the events are applied.
 */
#include "platform/runtime/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Only a change of held makes an edge, so a repeated press gives no second down. A press and
// release within one frame leave down and up both set with held false, so a quick tap is not lost.
void Input::Press(ButtonState& state, bool pressed)
{
    if (pressed && !state.held)
    {
        state.down = true;
    }
    if (!pressed && state.held)
    {
        state.up = true;
    }
    state.held = pressed;
}

// Skips finished touches because they stay listed until the next BeginFrame, and the same finger
// id may begin again before then. The pointer is good only until m_touches changes size.
Touch* Input::FindTouch(int fingerId)
{
    for (auto& touch : m_touches)
    {
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended &&
            touch.phase != TouchPhase::Canceled)
        {
            return &touch;
        }
    }
    return nullptr;
}

float Input::KeyHeldSeconds(Key key) const
{
    return m_keys[Index(key)].held ? static_cast<float>(m_now - m_keyPressedAt[Index(key)]) : 0.0f;
}

void Input::ApplyMouseButton(const InputEvent& event, bool pressed)
{
    m_mousePosition = event.position;
    Press(m_mouse[Index(event.mouseButton)], pressed);
    if (event.mouseButton != MouseButton::Left)
    {
        return;
    }
    if (pressed && !m_mouseHeld)
    {
        m_mouseDown = true;
        m_pressedAt = event.position;
        m_pressTravel = 0;
    }
    if (!pressed && m_mouseHeld)
    {
        m_mouseUp = true;
    }
    m_mouseHeld = pressed;
}

void Input::BeginFrame(double now)
{
    m_now = now;
    // A touch that ended last frame is gone; the others stand still until an event moves them.
    std::erase_if(m_touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (auto& touch : m_touches)
    {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    m_wheel = 0;
    for (auto& state : m_keys)
    {
        state.down = state.up = false;
    }
    for (auto& state : m_viewer)
    {
        state.down = state.up = false;
    }
    for (auto& state : m_mouse)
    {
        state.down = state.up = false;
    }
    m_mouseDown = m_mouseUp = false;
    m_keysPressed.clear();
    m_text.clear();
}

void Input::Apply(const InputEvent& event)
{
    using Kind = InputEvent::Kind;
    switch (event.kind)
    {
    case Kind::TouchDown:
        m_touches.push_back(Touch { event.fingerId, event.position, {}, TouchPhase::Began });
        break;
    case Kind::TouchMove:
        if (Touch* touch = FindTouch(event.fingerId))
        {
            // Several moves in one frame add up: x going 10, 13, 17 gives 3 + 4 = 7. The old
            // position is needed here, so it is overwritten afterwards.
            touch->deltaPosition = touch->deltaPosition + (event.position - touch->position);
            touch->position = event.position;
            if (touch->phase != TouchPhase::Began)
            {
                touch->phase = TouchPhase::Moved;
            }
        }
        break;
    case Kind::TouchUp:
        if (Touch* touch = FindTouch(event.fingerId))
        {
            touch->deltaPosition = touch->deltaPosition + (event.position - touch->position);
            touch->position = event.position;
            touch->phase = TouchPhase::Ended;
        }
        break;
    case Kind::MouseDown:
        ApplyMouseButton(event, true);
        break;
    case Kind::MouseMove:
        m_mousePosition = event.position;
        if (m_mouseHeld)
        {
            Vector2 travel = event.position - m_pressedAt;
            // Keeps the farthest reach on either axis, so dragging 20 pixels out and back still
            // counts as 20 and is no click.
            m_pressTravel = std::max({ m_pressTravel, std::abs(travel.x), std::abs(travel.y) });
        }
        break;
    case Kind::Wheel:
        m_wheel += event.position.y;
        break;
    case Kind::MouseUp:
        ApplyMouseButton(event, false);
        break;
    case Kind::KeyDown:
        // Must precede Press, which sets held. A repeat keeps the first time but still joins
        // m_keysPressed below.
        if (!m_keys[Index(event.key)].held)
        {
            m_keyPressedAt[Index(event.key)] = m_now;
        }
        Press(m_keys[Index(event.key)], true);
        m_keysPressed.push_back(event.key);
        m_modifiers = event.modifiers;
        break;
    case Kind::KeyUp:
        Press(m_keys[Index(event.key)], false);
        m_modifiers = event.modifiers;
        break;
    case Kind::Text:
        m_text += event.text;
        break;
    case Kind::ViewerButtonDown:
        Press(m_viewer[Index(event.button)], true);
        break;
    case Kind::ViewerButtonUp:
        Press(m_viewer[Index(event.button)], false);
        break;
    case Kind::Gyroscope:
        m_gyroscope = event.rate;
        m_hasGyroscope = true;
        break;
    case Kind::RightStick:
        m_rightStick = event.position;
        break;
    }
}

} // namespace engine
