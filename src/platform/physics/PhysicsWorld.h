#pragma once

#include <vector>

namespace engine {

class Collider;

// The colliders that ray casts consider: those enabled on active objects, kept by the runtime as
// a facility (made by the first collider enabled). Order carries no meaning: removal swaps the
// last entry into the gap so that enabling and disabling stay constant time.
class PhysicsWorld
{
public:
    void Add(Collider& collider);
    void Remove(Collider& collider);
    const std::vector<Collider*>& Colliders() const { return m_colliders; }

private:
    std::vector<Collider*> m_colliders;
};

} // namespace engine
