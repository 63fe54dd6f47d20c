/*
 * Each collider carries its own index into the array, so removal needs no search.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"

namespace engine {

void PhysicsWorld::Add(Collider& collider)
{
    collider.m_worldSlot = m_colliders.size();
    m_colliders.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider)
{
    size_t slot = collider.m_worldSlot;
    // A stale slot fails this check, so removing a collider twice does nothing.
    if (slot >= m_colliders.size() || m_colliders[slot] != &collider)
    {
        return;
    }
    m_colliders[slot] = m_colliders.back();
    m_colliders[slot]->m_worldSlot = slot;
    m_colliders.pop_back();
}

} // namespace engine
