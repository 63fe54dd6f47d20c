#pragma once

#include "platform/runtime/Component.h"
#include "platform/scene3d/Animator.h"

// Sets the parrot's animation flags each time the parrot is shown.
class ParrotAnimationSelector : public engine::Component
{
public:
    engine::Ref<engine::Animator> ParrotAnimation;
    bool IsFlying { false };
    bool IsFlying2 { false };
    bool IsJumping { false };
    bool IsSleeping { false };
    bool IsTalking { false };
    bool IsWaving { false };

protected:
    void OnEnable() override;
};
