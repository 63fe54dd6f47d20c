/*
 * Sends the agent to the clicked point and runs a routine that places the marker there, sinks it
 * frame by frame and hides it. Agent and marker are independent: either may be missing and the
 * other still works.
 */
#include "vr/NavigationController.h"

#include "platform/physics/NavigationAgent.h"
#include "platform/runtime/Runtime.h"

namespace Interactions {

void NavigationController::OnPointerClick(const engine::PointerEvent& eventData)
{
    if (engine::NavigationAgent* walker = agent.Get())
    {
        walker->SetDestination(eventData.worldPressPosition);
    }
    // Ends the previous click's countdown, which would otherwise hide the marker early at its new
    // place.
    StopRoutine(m_marker);
    m_marker = StartRoutine(ShowMarker(eventData.worldPressPosition, markerHideDelay));
}

engine::Routine<> NavigationController::ShowMarker(engine::Vector3 position, float delay)
{
    engine::Object* shown = marker.Get();
    if (shown == nullptr)
    {
        co_return;
    }
    shown->SetWorldPosition(position);
    shown->SetActive(true);
    float elapsed = 0;
    while (elapsed < delay)
    {
        co_await engine::NextFrame();
        float frame = GetRuntime().GetTime().DeltaTime();
        // Looked up again after each wait, as the marker may have gone meanwhile. With a delay of
        // 2 s it ends about 1.5 units below the click.
        if (engine::Object* sinking = marker.Get())
        {
            sinking->SetWorldPosition(sinking->WorldPosition() -
                                      engine::Vector3 { 0, frame * SpeedMultiplier, 0 });
        }
        elapsed += frame;
    }
    if (engine::Object* done = marker.Get())
    {
        done->SetActive(false);
    }
}

} // namespace Interactions
