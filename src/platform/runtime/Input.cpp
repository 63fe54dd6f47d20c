/*
 * Folds input events into state that can be read for a whole frame: one-frame edges, held levels,
 * touches and totals. BeginFrame must run once before the frame's Apply calls. It clears edges and
 * totals but leaves held flags, the mouse position and the gyroscope reading, which last until an
 * event changes them.
 */
#include "platform/runtime/Input.h"

#include <algorithm>

namespace engine {

// Edges come from comparing with `held`, so a repeated press sets no second `down`. A press and
// release inside one frame leaves `down` and `up` true with `held` false.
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

Touch* Input::FindTouch(int fingerId)
{
    for (auto& touch : m_touches)
    {
        // Finished touches stay listed until BeginFrame, so a finger id reused within the frame
        // must skip the old entry to reach the new one.
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended &&
            touch.phase != TouchPhase::Canceled)
        {
            return &touch;
        }
    }
    return nullptr;
}

void Input::BeginFrame()
{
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
            // Sums over the frame and needs the old position, so it runs before the overwrite: x
            // going 10, 13, 18 gives a delta of 8.
            touch->deltaPosition = touch->deltaPosition + (event.position - touch->position);
            touch->position = event.position;
            // A touch that moves in its first frame still reads as Began, so the move does not
            // hide its start.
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
        m_mousePosition = event.position;
        if (!m_mouseHeld)
        {
            m_mouseDown = true;
        }
        m_mouseHeld = true;
        break;
    case Kind::MouseMove:
        m_mousePosition = event.position;
        break;
    case Kind::Wheel:
        m_wheel += event.position.y;
        break;
    case Kind::MouseUp:
        m_mousePosition = event.position;
        if (m_mouseHeld)
        {
            m_mouseUp = true;
        }
        m_mouseHeld = false;
        break;
    case Kind::KeyDown:
        Press(m_keys[Index(event.key)], true);
        // Outside Press, so a repeated KeyDown for a held key is listed again though it sets no
        // new edge.
        m_keysPressed.push_back(event.key);
        break;
    case Kind::KeyUp:
        Press(m_keys[Index(event.key)], false);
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
    }
}

} // namespace engine
