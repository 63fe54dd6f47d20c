#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactorFor(Vector2 screenSize) const
{
    if (m_scaleMode == CanvasScaleMode::ConstantPixelSize)
    {
        return m_scaleFactor > 0 ? m_scaleFactor : 1;
    }
    if (m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0)
    {
        return 1;
    }
    // Averaging in log space keeps a screen twice as wide and half as tall at scale 1 for 0.5.
    float widthLog = std::log2(screenSize.x / m_referenceResolution.x);
    float heightLog = std::log2(screenSize.y / m_referenceResolution.y);
    float match = std::clamp(m_match, 0.0f, 1.0f);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

} // namespace engine
