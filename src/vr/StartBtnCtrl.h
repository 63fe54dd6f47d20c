#pragma once

#include "vr/BaseInteraction.h"

// The start button of a VR lesson: its dwell shows the first step and hides the button.
class StartBtnCtrl : public BaseInteraction
{
public:
    void OnCharSelect() override { OnClick(); }
    void OnClick() override;

protected:
    // Animated from creation; it has no title picture to look for.
    void Awake() override { _isAnimatedButton = true; }
};
