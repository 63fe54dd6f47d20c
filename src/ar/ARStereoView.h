#pragma once

#include "platform/runtime/Component.h"

// Draws the AR lesson for both eyes of a viewer while the scene's view mode is stereo. Both eyes
// look from the same point: the camera picture has no depth, and content offset between the
// eyes would slide off its page.
class ARStereoView : public engine::Component
{
protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool m_stereo { false };
    float m_separation { 0 };
};
