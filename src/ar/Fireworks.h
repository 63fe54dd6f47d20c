#pragma once

#include "platform/runtime/Component.h"

// Hides its fireworks object some time after it was shown. The countdown goes down by the fixed
// step length once per frame (not by the frame's time): with the default 10 and a 0.02 s step
// the effect stays for 500 frames.
class Fireworks : public engine::Component
{
public:
    float fTotalTIme { 10 };
    // What is left of the countdown.
    float fTmpTime { 10 };
    // Counting down.
    bool bStart { false };

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};
