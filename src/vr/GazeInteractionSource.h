#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace Interactions {

// A parameterless action bound to a gaze event.
using PointerInteraction = std::function<void()>;

// Turns the head's direction into ordinary pointer events: each frame a ray from its object along
// its forward finds the object ahead, which gets pointer enter and exit (on the nearest handler
// from it upwards) as the gaze arrives and goes, and pointer click on a viewer trigger or mouse
// press. Its three events tell bindings (the reticle) when something interactable takes or
// loses the gaze and when it is clicked.
//
//   source.OnFocusIntractable().AddPersistent([&] { reticle.ActivateReticle(); });
class GazeInteractionSource : public engine::Component
{
public:
    engine::EventSink<>& OnFocusIntractable() { return onFocusIntractable; }
    engine::EventSink<>& OnLoseFocus() { return onLoseFocus; }
    engine::EventSink<>& OnClick() { return onClick; }
    // The object ahead now; null when none.
    engine::Object* GazedObject() const { return _gazedObject.Get(); }

    float intractableDistance { 10 };

protected:
    void Update() override;

private:
    void Exit(engine::Object& object, bool raiseWhenPlain);

    engine::Event<> onFocusIntractable { "GazeInteractionSource.onFocusIntractable" };
    engine::Event<> onLoseFocus { "GazeInteractionSource.onLoseFocus" };
    engine::Event<> onClick { "GazeInteractionSource.onClick" };
    engine::Ref<engine::Object> _gazedObject;
    engine::PointerEvent _eventData;
};

// Whether the object or one of its parents has any pointer handler.
bool IsInteractable(engine::Object& object);

} // namespace Interactions
