/*
 * Moves an object in a straight line across the x-z plane, one step per update, until it is within
 * the stopping distance of the destination last set.
 */
#include "platform/physics/NavigationAgent.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace engine {

void NavigationAgent::SetDestination(Vector3 destination)
{
    m_destination = destination;
    m_moving = true;
}

void NavigationAgent::Update()
{
    if (!m_moving)
    {
        return;
    }
    Object& self = GetObject();
    Vector3 position = self.WorldPosition();
    Vector3 across { m_destination.x - position.x, 0, m_destination.z - position.z };
    // Negative when the object already stands inside the stopping distance; the walk then ends
    // without moving it back.
    float remaining = across.Length() - m_stoppingDistance;
    float step = m_speed * GetRuntime().GetTime().DeltaTime();
    if (remaining <= step)
    {
        if (remaining > 0)
        {
            self.SetWorldPosition(position + across.Normalized() * remaining);
        }
        m_moving = false;
        return;
    }
    self.SetWorldPosition(position + across.Normalized() * step);
}

} // namespace engine
