/*
 * Rewrites the rectangle's size delta with a width of height times ratio, whenever the ratio is
 * set or the component is enabled.
 */
#include "platform/ui/RatioFitter.h"

#include "platform/runtime/Object.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace engine {

void RatioFitter::SetRatio(float ratio)
{
    m_ratio = ratio;
    Apply();
}

void RatioFitter::Apply()
{
    auto* rect = GetComponent<RectTransform>();
    // The negated test refuses NaN too.
    if (rect == nullptr || !(m_ratio > 0) || !std::isfinite(m_ratio))
    {
        return;
    }
    Vector2 size = rect->SizeDelta();
    rect->SetSizeDelta({ size.y * m_ratio, size.y });
}

} // namespace engine
