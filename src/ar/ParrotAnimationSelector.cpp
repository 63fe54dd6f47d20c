/*
 * Copies the flags to the animator whenever the component is enabled, so a flag changed later
 * takes effect only at the next enabling.
 */
#include "ar/ParrotAnimationSelector.h"

void ParrotAnimationSelector::OnEnable()
{
    engine::Animator* animator = ParrotAnimation.Get();
    if (animator == nullptr)
    {
        return;
    }
    animator->SetBool("Flying", IsFlying);
    animator->SetBool("Flying2", IsFlying2);
    animator->SetBool("Jumping", IsJumping);
    animator->SetBool("Sleeping", IsSleeping);
    animator->SetBool("Talking", IsTalking);
    animator->SetBool("Waving", IsWaving);
}
