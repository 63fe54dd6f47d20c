#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

// Each time it is enabled: the left arrow turns one way for a phase, then the right arrow the
// other way for a phase, then the whole thing hides itself.
class RotatingArrow : public engine::Component
{
public:
    engine::Ref<engine::Object> _leftArrow;
    engine::Ref<engine::Object> _rigthArrow;
    // Seconds of each phase.
    float _timer { 1 };
    float _rotationSpeed { 5 };
    float _actualTime { 0 };
    bool _isLeftUsed { false };

protected:
    void OnEnable() override;
    void Update() override;
};
