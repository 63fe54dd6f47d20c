/*
 * Turns each scaling call into a list of factors of the original size and walks it in a routine,
 * one step per frame; a new call stops the routine before it.
 */
#include "vr/Highlight.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace Animations {

void Highlight::Scale(float scale)
{
    StartTransition({ scale });
}

void Highlight::ScaleAndReset(float scale)
{
    // Measured on x alone: an original x of 2 and a present x of 3 give 1.5 to return to. An
    // original x of 0 cannot divide, so it counts as 1.
    float present = _originalScale.x != 0 ? GetObject().LocalTransform().localScale.x / _originalScale.x : 1;
    StartTransition({ scale, present });
}

void Highlight::ResetScale()
{
    StartTransition({ 1 });
}

void Highlight::StartTransition(std::vector<float> factors)
{
    StopRoutine(_transition);
    _transition = StartRoutine(Transition(std::move(factors), transitionTime));
}

engine::Routine<> Highlight::Transition(std::vector<float> factors, float seconds)
{
    float share = seconds / static_cast<float>(factors.size());
    for (float factor : factors)
    {
        engine::Vector3 target = _originalScale * factor;
        float t = 0;
        while (t <= share)
        {
            // With a share of 0 the first pass, at t = 0, jumps straight to the target.
            float fraction = share > 0 ? std::clamp(t / share, 0.0f, 1.0f) : 1.0f;
            engine::Object& self = GetObject();
            self.SetLocalScale(engine::Vector3::Lerp(self.LocalTransform().localScale, target, fraction));
            co_await engine::NextFrame();
            t += GetRuntime().GetTime().DeltaTime();
        }
    }
}

} // namespace Animations
