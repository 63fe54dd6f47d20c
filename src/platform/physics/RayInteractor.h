#pragma once

#include "platform/physics/Physics.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace engine {

// An XR interactor that points along its object's forward: each update it casts a ray against
// its layers, and raises hover-entered when the ray comes onto an object and hover-exited when
// it leaves it (exit first, then enter, when the ray moves from one object to another).
//
//   auto& interactor = head.AddComponent<engine::RayInteractor>();
//   interactor.SetLayerMask(engine::Physics::LayerBit(engine::Physics::NameToLayer("Interaction")));
//   interactor.HoverEntered().AddPersistent([&] { gaze.OnHoverEnterInteractor(); });
class RayInteractor : public Component
{
public:
    EventSink<>& HoverEntered() { return m_entered; }
    EventSink<>& HoverExited() { return m_exited; }
    // The object hovered now; null when none.
    Object* Hovered() const { return m_hovered.Get(); }
    void SetLayerMask(LayerMask mask) { m_mask = mask; }
    void SetMaxDistance(float distance) { m_maxDistance = distance; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    Event<> m_entered { "RayInteractor.hoverEntered" };
    Event<> m_exited { "RayInteractor.hoverExited" };
    Ref<Object> m_hovered;
    LayerMask m_mask { Physics::kDefaultRaycastLayers };
    float m_maxDistance { 100 };
    bool m_hovering { false };
};

} // namespace engine
