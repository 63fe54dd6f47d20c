/*
 * Once per update this turns the mouse state into hover, press, drag and click calls, then hands
 * typed text and keys to the selected object. UpdatePointer finds one hit object for the frame and
 * runs hover, press, move and release on it in an order that depends on how the buttons changed.
 * Press stores the targets that Move and Release use later, so a gesture stays with the objects it
 * began on even when the pointer leaves them. Tab and calls from outside change the selection
 * through SetSelected, which tells the old and the new object.
 */
#include "platform/ui/EventSystem.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <span>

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

// SelfRef needs an object to be called on, so null becomes an empty reference here and callers can
// store a missing hit without a check.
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
    // Selecting the selected object again does nothing, so a click inside a focused field neither
    // ends its edit nor moves its caret.
    if (previous == object)
    {
        return;
    }
    // Stored before the handlers run, so a handler that asks for Selected() during OnDeselect
    // already sees the new object, or null when the selection is cleared.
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
    Object* selected = m_selected.Get();
    return selected != nullptr && selected->IsActiveInHierarchy() &&
           selected->GetComponent<TextInputHandler>() != nullptr;
}

Object* EventSystem::HitAt(const std::vector<UiItem>& items, Vector2 point) const
{
    // Items are in drawing order, so the walk from the back meets the topmost first. An item whose
    // clip excludes the point is passed over, and the search goes on to what lies beneath it.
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

// Collects into its own list rather than m_items, so it can be const and shows the layout at the
// time of the call, not that of the last update.
Object* EventSystem::Raycast(Vector2 screenPoint) const
{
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
    // Taken before m_pointer is overwritten, since the difference from the last frame's position
    // decides below whether a held press has moved.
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
    // m_items is refilled before each use here and in SelectNextField; it is a member, but neither
    // relies on what the other left in it.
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
    // A press that is still open keeps its targets; another down is ignored until Release has
    // cleared m_pressed.
    if (down && !m_pressed)
    {
        Press(hit, event);
    }
    // A press made this frame also gets here when the pointer travelled to it, but its distance
    // from the press position is then zero, so with a positive threshold no drag starts.
    if (m_pressed && !(delta == Vector2 {}))
    {
        // Press works on its own copy of the event, so the one here still holds the earlier press
        // position and has to be refreshed.
        event.pressPosition = m_pressPosition;
        Move(event);
    }
    if (up && !releaseFirst && m_pressed)
    {
        event.pressPosition = m_pressPosition;
        Release(hit, event);
    }
}

void EventSystem::DispatchText(const Input& input)
{
    Object* selected = m_selected.Get();
    if (selected == nullptr || !selected->IsActiveInHierarchy())
    {
        return;
    }
    const std::string& text = input.TextTyped();
    const std::vector<Key>& keys = input.KeysPressed();
    const auto tab = std::find(keys.begin(), keys.end(), Key::Tab);
    // The keys after a Tab belong to the field it moves to, in the next frame's order of events;
    // within one frame they are rare enough to drop rather than send to the wrong field.
    const std::span<const Key> before(keys.data(), static_cast<size_t>(tab - keys.begin()));
    if (!text.empty() || !before.empty())
    {
        ExecuteOn<TextInputHandler>(*selected,
                                    [&](TextInputHandler& handler) { handler.OnTextInput(text, before); });
    }
    // Tab moves on from input fields; another kind of text handler keeps the selection and is not
    // sent the Tab.
    if (tab != keys.end() && selected->GetComponent<InputField>() != nullptr)
    {
        SelectNextField(input.GetKey(Key::Shift));
    }
}

bool EventSystem::SelectNextField(bool backwards)
{
    CollectUi(GetRuntime(), ScreenSize(GetRuntime()), m_items);
    struct Place
    {
        Object* object;
        Rect rect;
    };
    std::vector<Place> fields;
    for (const UiItem& item : m_items)
    {
        Object& object = item.graphic->GetObject();
        auto* field = object.GetComponent<InputField>();
        if (field == nullptr || !field->IsActiveAndEnabled() || !field->IsInteractable())
        {
            continue;
        }
        // Reachable: a tap on its middle lands on it, not on a box laid over it.
        const Rect rect = item.VisibleRect();
        const Vector2 middle { rect.x + rect.width / 2, rect.y + rect.height / 2 };
        // A label or other child drawn over the field may be what is hit, so the field counts as
        // reached when it is in the hit object's ancestor chain. With no hit the chain is empty
        // and the field is left out.
        if (rect.width > 0 && rect.height > 0 && Has(Chain(HitAt(m_items, middle)), &object))
        {
            fields.push_back({ &object, rect });
        }
    }
    if (fields.empty())
    {
        return false;
    }
    // Rows first: a field whose middle is lower on the screen comes later (the screen's y grows
    // upwards), fields on one row from left to right.
    std::stable_sort(fields.begin(), fields.end(), [](const Place& a, const Place& b) {
        const float ay = a.rect.y + a.rect.height / 2;
        const float by = b.rect.y + b.rect.height / 2;
        // Fields count as one row when their middles differ by no more than half the smaller
        // height. For two fields 40 high, middles at 300 and 285 share a row and go by x; at 300
        // and 270 the higher one comes first.
        if (std::abs(ay - by) > std::min(a.rect.height, b.rect.height) / 2)
        {
            return ay > by;
        }
        return a.rect.x < b.rect.x;
    });
    const auto count = static_cast<std::ptrdiff_t>(fields.size());
    const auto current = std::find_if(fields.begin(), fields.end(),
                                      [&](const Place& place) { return place.object == m_selected.Get(); });
    std::ptrdiff_t next = 0;
    if (current == fields.end())
    {
        next = backwards ? count - 1 : 0;
    }
    else
    {
        // Adding count - 1 steps back without a negative remainder. With three fields, backwards
        // from 0 gives (0 + 2) % 3 = 2, and forwards from 2 gives (2 + 1) % 3 = 0. A lone field
        // yields itself, which SetSelected ignores.
        next = ((current - fields.begin()) + (backwards ? count - 1 : 1)) % count;
    }
    SetSelected(fields[static_cast<size_t>(next)].object);
    return true;
}

// Compares the ancestor chains of the old and new hit and notifies just the objects where they
// differ. Moving between two buttons on one panel exits the first and enters the second, while the
// panel hears nothing. Exits run from the leaf up.
void EventSystem::UpdateHover(Object* hit, const PointerEvent& event)
{
    Object* previous = m_hovered.Get();
    if (previous == hit)
    {
        return;
    }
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
    // The release has to reach something even when no down handler took the press, so the click
    // handler's object stands in for it.
    m_pressTarget = RefOf(pressed != nullptr ? pressed : clickable);
    m_clickTarget = RefOf(clickable);
    m_dragTarget = RefOf(FindHandlerObject<DragHandler>(hit));
    Object* selectable = FindHandlerObject<SelectHandler>(hit);
    // Pressing the object that is already selected leaves its edit running. Pressing where there
    // is no select handler gives null, which clears the selection.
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
        // Measured from where the press began, not from the last frame, so slow movement adds up.
        // With the default 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
        // away. Once begun, the drag goes on even if the pointer returns inside that distance.
        if ((event.position - m_pressPosition).Length() < m_dragThreshold)
        {
            return;
        }
        m_dragging = true;
        ExecuteOn<DragHandler>(*target, [&](DragHandler& handler) { handler.OnBeginDrag(event); });
    }
    ExecuteOn<DragHandler>(*target, [&](DragHandler& handler) { handler.OnDrag(event); });
}

// Calls go out in the order up, click, end of drag. The click needs the pointer to be over the
// same click handler as at the press, so sliding off a button before letting go cancels it.
void EventSystem::Release(Object* hit, PointerEvent event)
{
    m_pressed = false;
    if (Object* target = m_pressTarget.Get())
    {
        ExecuteOn<PointerUpHandler>(*target, [&](PointerUpHandler& handler) { handler.OnPointerUp(event); });
    }
    Object* clickTarget = m_clickTarget.Get();
    // A drag that another object took is not a click of the pressed one.
    bool dragElsewhere = m_dragging && m_dragTarget.Get() != clickTarget;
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

// Drops the gesture without sending exit, up or end-of-drag calls. The selection is kept, and an
// object still under the pointer is entered again at the next update after enabling.
void EventSystem::OnDisable()
{
    m_hovered.Reset();
    m_pressTarget.Reset();
    m_clickTarget.Reset();
    m_dragTarget.Reset();
    m_pressed = false;
    m_dragging = false;
}

} // namespace engine
