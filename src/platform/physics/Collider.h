#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ray.h"

#include <cstddef>

namespace engine {

// Where a ray meets a collider's surface, in world space.
struct ColliderHit
{
    float distance { 0 };
    Vector3 normal;
};

struct WorldPose;

// A shape that ray casts can hit (see Physics.h). The shape follows its object's world position,
// rotation and scale; its layer and tag are the object's, read at the time of the cast. Only an
// enabled collider on an active object is hit.
class Collider : public Component
{
public:
    // The nearest crossing of the surface within `maxDistance` along the ray; a ray that starts
    // inside the shape does not hit it (a gaze from inside a large box still reaches what lies
    // beyond).
    virtual bool Intersect(const Ray& ray, float maxDistance, ColliderHit& hit) const = 0;
    // The centre of the shape in world space (scripted clicks aim there).
    virtual Vector3 WorldCenter() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // True when the object or an ancestor moved, turned, scaled or changed parent, or the shape's
    // settings changed, since the last call that returned true; `pose` is then the new world pose
    // and the shape recomputes what it keeps in world space. A tree deeper than the cache reaches
    // is recomputed on every call.
    bool RefreshPose(WorldPose& pose) const;
    // The shape's own settings changed: the next RefreshPose reports a change.
    void InvalidatePose() { m_cacheValid = false; }

private:
    friend class PhysicsWorld;
    // Levels of the tree whose transforms the cache compares; scenes rarely nest colliders deeper.
    static constexpr size_t kCachedDepth = 6;

    // The local transforms seen at the last refresh, from the object up, with the objects they
    // belonged to. Comparing them is far cheaper than composing the pose, and exact.
    mutable const Object* m_cachedChain[kCachedDepth] {};
    mutable Transform m_cachedLocals[kCachedDepth] {};
    mutable size_t m_cachedDepth { 0 };
    mutable bool m_cacheValid { false };
    // Place in the physics world's list while enabled.
    size_t m_worldSlot { 0 };
};

// An object's world position, rotation and scale, composed in one walk up the tree.
struct WorldPose
{
    Vector3 position;
    Quaternion rotation;
    Vector3 scale { 1, 1, 1 };

    static WorldPose Of(const Object& object);
    Vector3 TransformPoint(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};

} // namespace engine
