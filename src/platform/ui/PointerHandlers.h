#pragma once

#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"

#include <exception>
#include <span>
#include <string_view>

namespace engine {

// What a pointer handler is told. Positions are screen pixels, origin bottom left.
struct PointerEvent
{
    // -1 for the mouse (which also carries a touch screen's first finger).
    int pointerId { -1 };
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    // The object under the pointer when the event was sent; null when nothing is.
    Object* hovered { nullptr };
    // Where a ray (a gaze) met the pressed object, in world space; zero for a screen pointer.
    Vector3 worldPressPosition;
};

// A component hears a pointer by implementing the handler, on an object with a graphic that
// pointers hit (an Image, say):
//
//   class PageTap : public engine::Component, public engine::PointerClickHandler
//   {
//   public:
//       void OnPointerClick(const engine::PointerEvent& event) override { ... event.position ... }
//   };
//
// Interfaces a component implements to hear about pointers over its object (or its children:
// enter and exit reach every object from the one under the pointer up to the root; the other
// events reach the nearest object, from the one under the pointer upwards, that handles them).
class PointerEnterHandler
{
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler
{
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class PointerDownHandler
{
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler
{
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// Sent when the pointer is released over the same object that took the press.
class PointerClickHandler
{
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// Begin comes once the pointer has moved a few pixels while pressed; End at the release.
class DragHandler
{
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};

// The event system's current selection (a focused input field, say).
class SelectHandler
{
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

// The selected object receives each frame's typed text and editing keys.
class TextInputHandler
{
public:
    virtual ~TextInputHandler() = default;
    virtual void OnTextInput(std::string_view text, std::span<const Key> keys) = 0;
};

// All five pointer events for a component that wants them all.
class PointerHandler : public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler
{
public:
    void OnPointerEnter(const PointerEvent&) override {}
    void OnPointerExit(const PointerEvent&) override {}
    void OnPointerDown(const PointerEvent&) override {}
    void OnPointerUp(const PointerEvent&) override {}
    void OnPointerClick(const PointerEvent&) override {}
};

// Calls `call(handler)` on every active and enabled component of `object` that implements
// Handler; returns whether there was one. An exception from a handler is logged and the
// others still run.
template <class Handler, class Call> bool ExecuteOn(Object& object, Call&& call)
{
    if (!object.IsActiveInHierarchy())
    {
        return false;
    }
    bool found = false;
    // A copy: a handler may add components to the object.
    auto components = object.Components();
    for (const auto& component : components)
    {
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (handler == nullptr || !component->IsActiveAndEnabled())
        {
            continue;
        }
        found = true;
        try
        {
            call(*handler);
        }
        catch (const std::exception& e)
        {
            Log::Error("Exception in a pointer handler of " + component->Describe() + ": " + e.what());
        }
    }
    return found;
}

// The nearest object from `start` upwards with an active and enabled Handler; null when none.
template <class Handler> Object* FindHandlerObject(Object* start)
{
    for (Object* object = start; object != nullptr; object = object->Parent())
    {
        if (!object->IsActiveInHierarchy())
        {
            continue;
        }
        for (const auto& component : object->Components())
        {
            if (dynamic_cast<Handler*>(component.get()) != nullptr && component->IsActiveAndEnabled())
            {
                return object;
            }
        }
    }
    return nullptr;
}

// Sends the event to the nearest handler from `start` upwards; returns the object that took it.
template <class Handler, class Call> Object* ExecuteHierarchy(Object* start, Call&& call)
{
    Object* target = FindHandlerObject<Handler>(start);
    if (target != nullptr)
    {
        ExecuteOn<Handler>(*target, call);
    }
    return target;
}

// A click on the nearest click handler from `target` upwards, as a gaze or a test gives it.
inline Object* ExecuteClick(Object* target, const PointerEvent& event)
{
    return ExecuteHierarchy<PointerClickHandler>(
        target, [&](PointerClickHandler& handler) { handler.OnPointerClick(event); });
}

} // namespace engine
