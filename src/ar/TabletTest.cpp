/*
 * Tests pixels first, then platform, then physical size, so the density callback runs only when
 * the longer side reaches 800 pixels.
 */
#include "ar/TabletTest.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

bool IsTabletScreen(engine::Runtime& runtime, const std::function<void(float dpi)>& logDpi)
{
    const engine::Screen& screen = runtime.GetScreen();
    int longer = std::max(screen.Width(), screen.Height());
    if (longer < 800)
    {
        return false;
    }
    float dpi = screen.Dpi();
    if (logDpi)
    {
        logDpi(dpi);
    }
    engine::PlatformKind platform = runtime.GetApplication().Platform();
    if (platform != engine::PlatformKind::Android && platform != engine::PlatformKind::IPhone)
    {
        return false;
    }
    if (dpi <= 0)
    {
        // A platform that cannot tell its density cannot be measured; it counts as a phone.
        return false;
    }
    double widthInches = screen.Width() / static_cast<double>(dpi);
    double heightInches = screen.Height() / static_cast<double>(dpi);
    // 2048 by 1536 pixels at 264 dpi give a diagonal of about 9.7 inches, a tablet; 1920 by 1080
    // at 400 dpi give about 5.5, a phone.
    return std::sqrt(widthInches * widthInches + heightInches * heightInches) >= 6.5;
}
