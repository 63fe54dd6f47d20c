#pragma once

#include "platform/runtime/Component.h"

namespace engine {

// Keeps its object's rectangle at an aspect ratio (width over height): the height stays as laid
// out and the width follows it, so a picture of any shape fills the same band without being
// stretched.
//
//   auto& fitter = wordImage.AddComponent<engine::RatioFitter>();
//   fitter.SetRatio(300.0f / 200.0f);   // the rectangle is now 1.5 times as wide as high
class RatioFitter : public Component
{
public:
    float Ratio() const { return m_ratio; }
    // Applies at once to the object's RectTransform (nothing without one); a ratio that is not a
    // positive number is kept but leaves the rectangle as it is.
    void SetRatio(float ratio);

protected:
    void OnEnable() override { Apply(); }

private:
    void Apply();

    float m_ratio { 1 };
};

} // namespace engine
