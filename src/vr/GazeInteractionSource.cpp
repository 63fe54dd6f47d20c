/*
 * Casts a ray each frame and compares the object hit with the one remembered in _gazedObject. A
 * change sends exit to the old object before enter to the new one, and a press is then judged
 * against the updated object, so arriving and clicking can fall in one frame.
 */
#include "vr/GazeInteractionSource.h"

#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"

namespace Interactions {

namespace {

template <class... Handlers> bool HasAny(engine::Object& object)
{
    return ((engine::FindHandlerObject<Handlers>(&object) != nullptr) || ...);
}

} // namespace

bool IsInteractable(engine::Object& object)
{
    return HasAny<engine::PointerEnterHandler, engine::PointerExitHandler, engine::PointerDownHandler,
                  engine::PointerUpHandler, engine::PointerClickHandler, engine::DragHandler>(object);
}

void GazeInteractionSource::Exit(engine::Object& object, bool raiseWhenPlain)
{
    engine::PointerEvent event = _eventData;
    engine::ExecuteHierarchy<engine::PointerExitHandler>(
        &object, [&](engine::PointerExitHandler& handler) { handler.OnPointerExit(event); });
    // Losing the gaze to empty space raises the event even for an object without handlers; moving
    // straight to another object raises it only when the old one had some.
    if (raiseWhenPlain || IsInteractable(object))
    {
        onLoseFocus.Invoke();
    }
}

void GazeInteractionSource::Update()
{
    engine::Runtime& runtime = GetRuntime();
    const engine::Object& self = GetObject();
    engine::Ray ray { self.WorldPosition(), self.Forward().Normalized() };
    auto hit = engine::Physics::Raycast(runtime, ray, intractableDistance);
    if (hit && hit->object != _gazedObject.Get())
    {
        if (engine::Object* old = _gazedObject.Get())
        {
            Exit(*old, false);
        }
        _gazedObject = hit->object->SelfRef();
        _eventData.hovered = hit->object;
        engine::PointerEvent event = _eventData;
        engine::ExecuteHierarchy<engine::PointerEnterHandler>(
            hit->object, [&](engine::PointerEnterHandler& handler) { handler.OnPointerEnter(event); });
        if (IsInteractable(*hit->object))
        {
            onFocusIntractable.Invoke();
        }
    }
    else if (!hit && _gazedObject)
    {
        engine::Object* old = _gazedObject.Get();
        // Cleared first, so GazedObject() is already null while the exit handlers run; in a direct
        // change it still gives the old object then.
        _gazedObject.Reset();
        Exit(*old, true);
    }

    engine::Object* gazed = _gazedObject.Get();
    const engine::Input& input = runtime.GetInput();
    // The mouse presses as the trigger with a click; a drag only turns the head (HeadPoseInput).
    bool pressed = input.GetViewerButtonDown(engine::ViewerButton::Trigger) || input.GetMouseClick();
    if (gazed == nullptr || !pressed || !hit)
    {
        return;
    }
    if (engine::FindHandlerObject<engine::PointerClickHandler>(gazed) != nullptr)
    {
        // Starts from an empty event so that nothing of an earlier click is carried over.
        _eventData = engine::PointerEvent {};
        _eventData.hovered = gazed;
        _eventData.worldPressPosition = hit->point;
        engine::ExecuteClick(gazed, _eventData);
    }
    // Wider than the test above: any pointer handler counts, not just a click handler.
    if (IsInteractable(*gazed))
    {
        onClick.Invoke();
    }
}

} // namespace Interactions
