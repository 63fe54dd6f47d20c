/*
 * Answers ray casts by testing the colliders of the runtime's PhysicsWorld facility one after
 * another, in list order. The layer mask is checked before the shape, and a shape's hit becomes a
 * RaycastHit whose point is computed from the ray and the distance. Collider::OnEnable creates the
 * facility when it is absent, so a runtime without one is treated as having no colliders.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace engine {

namespace {

bool OnMask(const Collider& collider, LayerMask layerMask)
{
    // LayerBit gives 0 for a layer outside 0..31, so such a collider fails here under every mask,
    // kAllLayers included.
    return (Physics::LayerBit(collider.GetObject().Layer()) & layerMask) != 0;
}

RaycastHit MakeHit(Collider& collider, const Ray& ray, const ColliderHit& found)
{
    return { .collider = &collider,
             .object = &collider.GetObject(),
             .point = ray.GetPoint(found.distance),
             .normal = found.normal,
             .distance = found.distance };
}

struct NamedLayer
{
    std::string_view name;
    int layer;
};

constexpr NamedLayer kLayers[] {
    { "Default", 0 },
    { "TransparentFX", 1 },
    { "Ignore Raycast", Physics::kIgnoreRaycastLayer },
    { "Water", 4 },
    { "UI", 5 },
    { "Interaction", 8 },
};

} // namespace

int Physics::NameToLayer(std::string_view name)
{
    for (const NamedLayer& named : kLayers)
    {
        if (named.name == name)
        {
            return named.layer;
        }
    }
    // LayerBit(-1) is 0, so a mask built from an unknown name matches no collider.
    return -1;
}

std::optional<RaycastHit> Physics::Raycast(const Runtime& runtime, const Ray& ray, float maxDistance,
                                           LayerMask layerMask)
{
    const PhysicsWorld* world = runtime.GetFacility<PhysicsWorld>();
    if (world == nullptr)
    {
        return std::nullopt;
    }
    Collider* nearest = nullptr;
    ColliderHit best;
    float reach = maxDistance;
    for (Collider* collider : world->Colliders())
    {
        ColliderHit found;
        // Each hit shortens the reach, so farther colliders fail their test early.
        if (OnMask(*collider, layerMask) && collider->Intersect(ray, reach, found))
        {
            // BoxCollider accepts a hit at exactly the reach, so of two boxes at the same distance
            // the later one in the list can win.
            nearest = collider;
            best = found;
            reach = found.distance;
        }
    }
    if (nearest == nullptr)
    {
        return std::nullopt;
    }
    return MakeHit(*nearest, ray, best);
}

std::vector<RaycastHit> Physics::RaycastAll(const Runtime& runtime, const Ray& ray, float maxDistance,
                                            LayerMask layerMask)
{
    std::vector<RaycastHit> hits;
    const PhysicsWorld* world = runtime.GetFacility<PhysicsWorld>();
    if (world == nullptr)
    {
        return hits;
    }
    for (Collider* collider : world->Colliders())
    {
        ColliderHit found;
        // The full maxDistance goes to each collider; shortening it as Raycast does would lose the
        // farther hits.
        if (OnMask(*collider, layerMask) && collider->Intersect(ray, maxDistance, found))
        {
            hits.push_back(MakeHit(*collider, ray, found));
        }
    }
    // Stable, so hits at equal distances keep the order of the world's list.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

size_t Physics::ColliderCount(const Runtime& runtime)
{
    const PhysicsWorld* world = runtime.GetFacility<PhysicsWorld>();
    return world == nullptr ? 0 : world->Colliders().size();
}

} // namespace engine
