/*
 * Turns one ray cast per update into hover state, comparing the object hit with the one held and
 * raising events only on a change.
 */
#include "platform/physics/RayInteractor.h"

#include "platform/runtime/Runtime.h"

namespace engine {

void RayInteractor::Update()
{
    const Object& self = GetObject();
    Ray ray { self.WorldPosition(), self.Forward().Normalized() };
    auto hit = Physics::Raycast(GetRuntime(), ray, m_maxDistance, m_mask);
    Object* now = hit ? hit->object : nullptr;
    // A hovered object that was destroyed counts as left.
    if (m_hovering && now == m_hovered.Get())
    {
        return;
    }
    if (m_hovering)
    {
        // State is cleared before the event, so a listener asking Hovered() already gets null.
        m_hovered.Reset();
        m_hovering = false;
        m_exited.Invoke();
    }
    if (now != nullptr)
    {
        m_hovered = now->SelfRef();
        m_hovering = true;
        m_entered.Invoke();
    }
}

void RayInteractor::OnDisable()
{
    if (m_hovering)
    {
        m_hovered.Reset();
        m_hovering = false;
        m_exited.Invoke();
    }
}

} // namespace engine
