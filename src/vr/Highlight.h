#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"

#include <vector>

namespace Animations {

// Grows and shrinks its object smoothly, as factors of the size it had when created. Each
// transition eases: every frame covers a growing share of what remains, so a factor is
// approached closely, not necessarily reached, when its share of the time ends.
//
//   highlight.ScaleAndReset(1.5f);   // towards 1.5 times over 0.5 s, then back over 0.5 s
class Highlight : public engine::Component
{
public:
    // Each starts a new transition from the present size, ending a running one.
    void Scale(float scale);
    // To `scale` and then back to the present size.
    void ScaleAndReset(float scale);
    void ResetScale();

    // Seconds of a whole transition, shared equally by its factors.
    float transitionTime { 1 };
    engine::Vector3 _originalScale { 1, 1, 1 };
    engine::RoutineId _transition;

protected:
    void Awake() override { _originalScale = GetObject().LocalTransform().localScale; }

private:
    void StartTransition(std::vector<float> factors);
    engine::Routine<> Transition(std::vector<float> factors, float seconds);
};

} // namespace Animations
