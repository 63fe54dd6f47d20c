#pragma once

#include "platform/runtime/Ref.h"
#include "platform/scene3d/ParticleSystem.h"

#include <vector>

namespace engine {
class Object;
} // namespace engine

// The particle effects of a question page: those on its object and its active children when
// collected. Effects removed from the scene since are skipped one by one.
class PageParticles
{
public:
    void Collect(engine::Object& page);
    // Shows each effect's object and starts it.
    void Start();
    // Hides each effect's object and clears it.
    void Stop();

    size_t Count() const { return m_effects.size(); }

private:
    std::vector<engine::Ref<engine::ParticleSystem>> m_effects;
};
