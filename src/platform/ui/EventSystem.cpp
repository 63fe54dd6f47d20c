/*
 * Turns each frame's mouse and text input into events on UI objects. Update collects the UI items,
 * finds the one under the pointer, and from that hit drives hover, press, drag and release, then
 * passes typed text to the selected object. A press stores its targets, and later moves and the
 * release go to those, whatever lies under the pointer by then. Targets are kept as references and
 * checked for null when fetched, since they outlive a single frame.
 */
#include "platform/ui/EventSystem.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace engine {
namespace {

Vector2 ScreenSize(Runtime& runtime)
{
    const Screen& screen = runtime.GetScreen();
    return { static_cast<float>(screen.Width()), static_cast<float>(screen.Height()) };
}

// The object and its ancestors, leaf first.
std::vector<Object*> Chain(Object* leaf)
{
    std::vector<Object*> chain;
    for (Object* at = leaf; at != nullptr; at = at->Parent())
    {
        chain.push_back(at);
    }
    return chain;
}

bool Has(const std::vector<Object*>& chain, Object* object)
{
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

Ref<Object> RefOf(Object* object)
{
    return object != nullptr ? object->SelfRef() : Ref<Object>();
}

} // namespace

EventSystem* EventSystem::Current(const Runtime& runtime)
{
    return runtime.FindFirstObjectOfType<EventSystem>();
}

void EventSystem::SetSelected(Object* object)
{
    Object* previous = m_selected.Get();
    // Selecting the same object again sends no events.
    if (previous == object)
    {
        return;
    }
    // Stored before the handlers run, so a handler that asks for the selection already sees the
    // new one.
    m_selected = RefOf(object);
    if (previous != nullptr)
    {
        ExecuteOn<SelectHandler>(*previous, [](SelectHandler& handler) { handler.OnDeselect(); });
    }
    if (object != nullptr)
    {
        ExecuteOn<SelectHandler>(*object, [](SelectHandler& handler) { handler.OnSelect(); });
    }
}

bool EventSystem::HasTextFocus() const
{
    // An inactive object can stay selected, but it does not hold the text focus.
    Object* selected = m_selected.Get();
    return selected != nullptr && selected->IsActiveInHierarchy() &&
           selected->GetComponent<TextInputHandler>() != nullptr;
}

Object* EventSystem::HitAt(const std::vector<UiItem>& items, Vector2 point) const
{
    // Runs backwards, so where items overlap the one collected last wins.
    for (size_t i = items.size(); i-- > 0;)
    {
        const UiItem& item = items[i];
        if (item.blocksRaycasts && item.graphic->IsRaycastTarget() &&
            (!item.clip || item.clip->Contains(point)) && item.graphic->HitTest(point, item.screenRect))
        {
            return &item.graphic->GetObject();
        }
    }
    return nullptr;
}

Object* EventSystem::Raycast(Vector2 screenPoint) const
{
    // Uses a list of its own, so a query does not disturb the one kept for pointer updates.
    std::vector<UiItem> items;
    CollectUi(GetRuntime(), ScreenSize(GetRuntime()), items);
    return HitAt(items, screenPoint);
}

void EventSystem::Update()
{
    const Input& input = GetRuntime().GetInput();
    Vector2 position = input.MousePosition();
    bool down = input.GetMouseButtonDown();
    bool up = input.GetMouseButtonUp();
    // Before any mouse event the position means nothing; hovering starts with the first one.
    m_pointerSeen = m_pointerSeen || down || up || input.GetMouseButton() || !(position == m_pointer);
    // The difference must be taken before the stored position is overwritten.
    Vector2 delta = position - m_pointer;
    m_pointer = position;
    if (m_pointerSeen)
    {
        UpdatePointer(input, position, delta, down, up);
    }
    DispatchText(input);
}

void EventSystem::UpdatePointer(const Input& input, Vector2 position, Vector2 delta, bool down, bool up)
{
    CollectUi(GetRuntime(), ScreenSize(GetRuntime()), m_items);
    Object* hit = HitAt(m_items, position);
    PointerEvent event { -1, position, m_pressPosition, delta, hit };

    UpdateHover(hit, event);
    // Held now and released this frame: the release came first (an earlier press ended).
    bool releaseFirst = up && down && input.GetMouseButton();
    if (releaseFirst && m_pressed)
    {
        Release(hit, event);
    }
    if (down && !m_pressed)
    {
        Press(hit, event);
    }
    if (m_pressed && !(delta == Vector2 {}))
    {
        // Press received a copy of the event, so after a press in this same frame the new press
        // position has to be filled in here.
        event.pressPosition = m_pressPosition;
        Move(event);
    }
    // Down and up in one frame with the button no longer held is a whole click: the press ran
    // above and its release follows here.
    if (up && !releaseFirst && m_pressed)
    {
        event.pressPosition = m_pressPosition;
        Release(hit, event);
    }
}

void EventSystem::DispatchText(const Input& input)
{
    // The frame's text and keys go out in one call; an inactive selected object gets nothing.
    if (Object* selected = m_selected.Get(); selected != nullptr && selected->IsActiveInHierarchy())
    {
        const std::string& text = input.TextTyped();
        const std::vector<Key>& keys = input.KeysPressed();
        if (!text.empty() || !keys.empty())
        {
            ExecuteOn<TextInputHandler>(*selected,
                                        [&](TextInputHandler& handler) { handler.OnTextInput(text, keys); });
        }
    }
}

void EventSystem::UpdateHover(Object* hit, const PointerEvent& event)
{
    Object* previous = m_hovered.Get();
    if (previous == hit)
    {
        return;
    }
    // Only the objects the two chains do not share get events. Moving from C (under B, under A) to
    // D (under A) exits C, then B, and enters D; A hears nothing.
    std::vector<Object*> oldChain = Chain(previous);
    std::vector<Object*> newChain = Chain(hit);
    m_hovered = RefOf(hit);
    for (Object* object : oldChain)
    {
        if (!Has(newChain, object))
        {
            ExecuteOn<PointerExitHandler>(*object,
                                          [&](PointerExitHandler& handler) { handler.OnPointerExit(event); });
        }
    }
    // Outermost first, as the pointer crosses into the parent before the child.
    for (size_t i = newChain.size(); i-- > 0;)
    {
        if (!Has(oldChain, newChain[i]))
        {
            ExecuteOn<PointerEnterHandler>(
                *newChain[i], [&](PointerEnterHandler& handler) { handler.OnPointerEnter(event); });
        }
    }
}

void EventSystem::Press(Object* hit, PointerEvent event)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = event.position;
    event.pressPosition = event.position;
    Object* pressed = ExecuteHierarchy<PointerDownHandler>(
        hit, [&](PointerDownHandler& handler) { handler.OnPointerDown(event); });
    Object* clickable = FindHandlerObject<PointerClickHandler>(hit);
    // The object that took the pointer-down also gets the pointer-up; if none did, the click
    // target stands in.
    m_pressTarget = RefOf(pressed != nullptr ? pressed : clickable);
    m_clickTarget = RefOf(clickable);
    m_dragTarget = RefOf(FindHandlerObject<DragHandler>(hit));
    Object* selectable = FindHandlerObject<SelectHandler>(hit);
    // With nothing selectable under the pointer this compares against null, so pressing empty
    // space also clears the selection.
    if (selectable != m_selected.Get())
    {
        // A press elsewhere ends an edit; a press on an input field selects it on its click.
        SetSelected(nullptr);
    }
}

void EventSystem::Move(PointerEvent event)
{
    Object* target = m_dragTarget.Get();
    if (target == nullptr)
    {
        return;
    }
    if (!m_dragging)
    {
        // Measured from the press position rather than from the last frame, so slow movement adds
        // up until it passes the threshold. The frame that passes it sends both the begin and the
        // first drag event.
        if ((event.position - m_pressPosition).Length() < m_dragThreshold)
        {
            return;
        }
        m_dragging = true;
        ExecuteOn<DragHandler>(*target, [&](DragHandler& handler) { handler.OnBeginDrag(event); });
    }
    ExecuteOn<DragHandler>(*target, [&](DragHandler& handler) { handler.OnDrag(event); });
}

void EventSystem::Release(Object* hit, PointerEvent event)
{
    // Events go out in the order pointer-up, click, end of drag, while the targets are still
    // stored; they are reset last.
    m_pressed = false;
    if (Object* target = m_pressTarget.Get())
    {
        ExecuteOn<PointerUpHandler>(*target, [&](PointerUpHandler& handler) { handler.OnPointerUp(event); });
    }
    Object* clickTarget = m_clickTarget.Get();
    // A drag that another object took is not a click of the pressed one.
    bool dragElsewhere = m_dragging && m_dragTarget.Get() != clickTarget;
    // The click target is looked up again from the current hit, so letting go over another child
    // of the same button still clicks, while letting go outside it does not. A drag handled by the
    // click target itself does not prevent the click either.
    if (clickTarget != nullptr && !dragElsewhere &&
        FindHandlerObject<PointerClickHandler>(hit) == clickTarget)
    {
        ExecuteOn<PointerClickHandler>(*clickTarget,
                                       [&](PointerClickHandler& handler) { handler.OnPointerClick(event); });
    }
    if (m_dragging)
    {
        if (Object* target = m_dragTarget.Get())
        {
            ExecuteOn<DragHandler>(*target, [&](DragHandler& handler) { handler.OnEndDrag(event); });
        }
    }
    m_dragging = false;
    m_pressTarget.Reset();
    m_clickTarget.Reset();
    m_dragTarget.Reset();
}

void EventSystem::OnDisable()
{
    // Forgets an unfinished press or drag without sending exit, pointer-up or end-drag events. A
    // button still held when the system is enabled again does nothing until the next press. The
    // selection is kept.
    m_hovered.Reset();
    m_pressTarget.Reset();
    m_clickTarget.Reset();
    m_dragTarget.Reset();
    m_pressed = false;
    m_dragging = false;
}

} // namespace engine
