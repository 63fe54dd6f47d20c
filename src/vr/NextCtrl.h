#pragma once

#include "vr/BaseInteraction.h"

// The next-step button: the following step, or the end of the lesson after the last one (the
// index then stays on the last step).
class NextCtrl : public BaseInteraction
{
public:
    void OnCharSelect() override { OnClick(); }
    void OnClick() override;

protected:
    // Animated only after the base step, so its first enabling leaves fill and tint alone.
    void OnEnable() override
    {
        BaseInteraction::OnEnable();
        _isAnimatedButton = true;
    }
};
