#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandlers.h"

// Reports the current page of a snapping lesson list: at the end of a drag on its object it
// writes to the log the index of each page toggle under the list's pagination object that is on.
class PirateLessonMenuManager : public engine::Component, public engine::DragHandler
{
public:
    void OnDrag(const engine::PointerEvent&) override {}
    void OnEndDrag(const engine::PointerEvent& eventData) override;

    // The snapping scroll view's pagination: one toggle per page among its descendants.
    engine::Ref<engine::Object> pagination;
};
