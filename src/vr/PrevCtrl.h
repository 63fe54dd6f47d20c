#pragma once

#include "vr/BaseInteraction.h"

// The previous-step button; at the first step it does nothing.
class PrevCtrl : public BaseInteraction
{
public:
    void OnCharSelect() override { OnClick(); }
    void OnClick() override;

protected:
    void Awake() override { _isAnimatedButton = true; }
};
