/*
 * Sets the rectangle's width to its height times the ratio; the height is never changed.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/runtime/Object.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace engine {

void AspectRatioFitter::SetAspectRatio(float ratio)
{
    m_aspectRatio = ratio;
    Apply();
}

void AspectRatioFitter::Apply()
{
    auto* rect = GetComponent<RectTransform>();
    // A zero, negative, infinite or NaN ratio leaves the rectangle as it is.
    if (rect == nullptr || !(m_aspectRatio > 0) || !std::isfinite(m_aspectRatio))
    {
        return;
    }
    Vector2 size = rect->SizeDelta();
    rect->SetSizeDelta({ size.y * m_aspectRatio, size.y });
}

} // namespace engine
