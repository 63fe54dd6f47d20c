#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class NavigationAgent;
}

namespace Interactions {

// On the floor: a click (a gaze and the trigger) sends the player there and marks the spot with
// a marker that sinks slowly and goes after markerHideDelay seconds. Only the latest click is
// marked.
class NavigationController : public engine::Component, public engine::PointerClickHandler
{
public:
    // The press position is the world point that was clicked.
    void OnPointerClick(const engine::PointerEvent& eventData) override;

    engine::Ref<engine::NavigationAgent> agent;
    engine::Ref<engine::Object> marker;
    float markerHideDelay { 2 };
    // Units per second the marker sinks.
    static constexpr float SpeedMultiplier = 0.75f;

private:
    engine::Routine<> ShowMarker(engine::Vector3 position, float delay);

    engine::RoutineId m_marker;
};

} // namespace Interactions
