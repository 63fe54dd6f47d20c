#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiLayout.h"

#include <vector>

namespace engine {

// Turns each frame's pointer and keyboard input (the runtime's Input model, whatever fed it)
// into UI events, in its update:
//
//  - the pointer is the mouse position (a touch screen's first finger arrives there too);
//  - the object under it is the topmost raycast-target graphic of the canvases (the last one
//    drawn) whose canvas groups let raycasts through; enter and exit follow it;
//  - a press goes to the nearest down handler from that object up, and the nearest click
//    handler is remembered; the release sends up to it, and a click when the pointer is still
//    over that same click handler; a move of more than a few pixels while pressed begins a drag
//    on the nearest drag handler;
//  - a press also selects the nearest select handler (an input field), or clears the
//    selection; the selected object receives the frame's typed text and editing keys;
//  - Tab moves the selection to the next input field that a tap could reach (shown,
//    interactable, not covered), in reading order: top to bottom, then left to right; Shift+Tab
//    to the one before; both wrap around.
//
// A press and release in the same frame is a press, then a release. One per scene is enough;
// when there are several, the first found is the current one.
class EventSystem : public Component
{
public:
    // The first active event system of the loaded scenes; null when there is none.
    static EventSystem* Current(const Runtime& runtime);

    // The selected object (a focused input field); null when none.
    Object* Selected() const { return m_selected.Get(); }
    // Deselects the previous selection and selects `object` (null clears it).
    void SetSelected(Object* object);
    // A selected object takes typed text: keys then edit it rather than act as viewer buttons.
    bool HasTextFocus() const;
    // The object under the pointer after the last update; null when none.
    Object* Hovered() const { return m_hovered.Get(); }
    // The topmost raycast-target object at a screen point now; null when none.
    Object* Raycast(Vector2 screenPoint) const;
    // Selects the reachable input field after the selected one in reading order (before it when
    // `backwards`), wrapping around; the first (last) one when none is selected. False when no
    // field can be reached.
    bool SelectNextField(bool backwards);
    // Pixels the pointer moves while pressed before a drag begins.
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void UpdatePointer(const Input& input, Vector2 position, Vector2 delta, bool down, bool up);
    void DispatchText(const Input& input);
    void UpdateHover(Object* hit, const PointerEvent& event);
    void Press(Object* hit, PointerEvent event);
    void Release(Object* hit, PointerEvent event);
    void Move(PointerEvent event);
    Object* HitAt(const std::vector<UiItem>& items, Vector2 point) const;

    Ref<Object> m_hovered;
    Ref<Object> m_selected;
    Ref<Object> m_pressTarget;
    Ref<Object> m_clickTarget;
    Ref<Object> m_dragTarget;
    std::vector<UiItem> m_items;
    Vector2 m_pointer;
    Vector2 m_pressPosition;
    float m_dragThreshold { 10 };
    bool m_pressed { false };
    bool m_dragging { false };
    bool m_pointerSeen { false };
};

} // namespace engine
