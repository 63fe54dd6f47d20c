#include "platform/runtime/Rect.h"

namespace engine {

Rect FitAspect(Rect frame, float aspect, AspectFit fit)
{
    if (frame.width <= 0 || frame.height <= 0 || !(aspect > 0))
    {
        return frame;
    }
    // Inside, the side whose shape is relatively longer sets the scale; covering, the other one.
    const bool widthLeads = (aspect > frame.width / frame.height) == (fit == AspectFit::Inside);
    Rect fitted = frame;
    if (widthLeads)
    {
        fitted.height = frame.width / aspect;
        fitted.y += (frame.height - fitted.height) / 2;
    }
    else
    {
        fitted.width = frame.height * aspect;
        fitted.x += (frame.width - fitted.width) / 2;
    }
    return fitted;
}

} // namespace engine
