#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace engine {

// Walks its object over a flat floor towards a destination at a steady speed, in its updates:
// the object keeps its height, only its position across the floor changes, and it stops on the
// destination (or within the stopping distance of it).
//
//   agent.SetDestination(hit.point);      // a clicked floor point
//   ... frames later: agent.HasArrived()
class NavigationAgent : public Component
{
public:
    void SetDestination(Vector3 destination);
    Vector3 Destination() const { return m_destination; }
    bool HasArrived() const { return !m_moving; }
    float Speed() const { return m_speed; }
    void SetSpeed(float unitsPerSecond) { m_speed = unitsPerSecond; }
    void SetStoppingDistance(float distance) { m_stoppingDistance = distance; }

protected:
    void Update() override;

private:
    Vector3 m_destination;
    float m_speed { 3.5f };
    float m_stoppingDistance { 0 };
    bool m_moving { false };
};

} // namespace engine
