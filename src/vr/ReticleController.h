#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

#include <string>

namespace engine {
class Animator;
}

namespace Interactions {

// The reticle at the centre of view: it opens over something interactable and pulses on a click,
// through two parameters of its animation controller.
class ReticleController : public engine::Component
{
public:
    void ActivateReticle();
    void DeactivateReticle();
    void ClickReticle();

    static inline const std::string IsOpen { "isOpen" };
    static inline const std::string Click { "click" };

    engine::Ref<engine::Animator> _animator;

protected:
    void Awake() override;
};

} // namespace Interactions
