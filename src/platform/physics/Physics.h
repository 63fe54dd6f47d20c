#pragma once

#include "platform/runtime/Ray.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Object;
class Runtime;

// What a ray cast hit. The pointers are valid until the end of the frame (destruction is
// deferred to then); keep a Ref for longer.
struct RaycastHit
{
    Collider* collider { nullptr };
    Object* object { nullptr };
    Vector3 point;
    Vector3 normal;
    float distance { 0 };
};

// Layers a cast may hit: bit n for layer n.
using LayerMask = uint32_t;

// Ray casts against the enabled colliders of the loaded scenes.
//
//   engine::Ray ray = engine::Camera::Main(runtime)->ScreenPointToRay(touch.position);
//   if (auto hit = engine::Physics::Raycast(runtime, ray))
//       if (hit->object->Tag().find("Button") != std::string::npos) ...
//
// Casts see the colliders as they are at the moment of the call (moved, shown or hidden earlier
// in the same frame included).
class Physics
{
public:
    // Objects on this layer are skipped by casts with the default mask.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask { 1 } << kIgnoreRaycastLayer);
    static constexpr LayerMask kAllLayers = ~LayerMask { 0 };
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The mask of a single layer (0..31); 0 for a layer outside that range.
    static constexpr LayerMask LayerBit(int layer)
    {
        return layer >= 0 && layer < 32 ? LayerMask { 1 } << layer : 0;
    }

    // The number of a named layer of the project, -1 for a name it does not have. The built-in
    // layers ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI") and the project's own
    // ("Interaction": what a gaze may select) are fixed here, as a project's layer settings are.
    static int NameToLayer(std::string_view name);
    // The nearest hit within `maxDistance` on a layer of the mask; empty when nothing is hit.
    static std::optional<RaycastHit> Raycast(const Runtime& runtime, const Ray& ray,
                                             float maxDistance = kInfinity,
                                             LayerMask layerMask = kDefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Runtime& runtime, const Ray& ray,
                                              float maxDistance = kInfinity,
                                              LayerMask layerMask = kDefaultRaycastLayers);
    // Colliders that casts currently consider (enabled, on active objects).
    static size_t ColliderCount(const Runtime& runtime);
};

} // namespace engine
