/*
 * Remembers a page's particle effects once, so that they can be switched on and off together as
 * the page is found and lost.
 */
#include "ar/PageParticles.h"

#include "platform/runtime/Object.h"

void PageParticles::Collect(engine::Object& page)
{
    // Collecting again replaces the earlier list, so no effect is held twice.
    m_effects.clear();
    for (engine::ParticleSystem* effect : page.GetComponentsInChildren<engine::ParticleSystem>())
    {
        m_effects.push_back(effect->SelfRef<engine::ParticleSystem>());
    }
}

void PageParticles::Start()
{
    for (const auto& effect : m_effects)
    {
        if (engine::ParticleSystem* shown = effect.Get())
        {
            // Activated before Play, because Stop leaves the object inactive.
            shown->GetObject().SetActive(true);
            shown->Play();
        }
    }
}

void PageParticles::Stop()
{
    for (const auto& effect : m_effects)
    {
        if (engine::ParticleSystem* hidden = effect.Get())
        {
            hidden->GetObject().SetActive(false);
            hidden->Clear();
        }
    }
}
