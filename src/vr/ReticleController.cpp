/*
 * Reticle requests go to the animator: open is a bool that holds until it is set again, click a
 * one-shot trigger, and without an animator each request is dropped.
 */
#include "vr/ReticleController.h"

#include "platform/runtime/Object.h"
#include "platform/scene3d/Animator.h"

namespace Interactions {

void ReticleController::Awake()
{
    // An animator assigned beforehand is kept; an empty reference falls back to the one on this
    // object.
    if (!_animator)
    {
        if (auto* animator = GetComponent<engine::Animator>())
        {
            _animator = animator->SelfRef<engine::Animator>();
        }
    }
}

void ReticleController::ActivateReticle()
{
    if (engine::Animator* animator = _animator.Get())
    {
        animator->SetBool(IsOpen, true);
    }
}

void ReticleController::DeactivateReticle()
{
    if (engine::Animator* animator = _animator.Get())
    {
        animator->SetBool(IsOpen, false);
    }
}

void ReticleController::ClickReticle()
{
    if (engine::Animator* animator = _animator.Get())
    {
        animator->SetTrigger(Click);
    }
}

} // namespace Interactions
