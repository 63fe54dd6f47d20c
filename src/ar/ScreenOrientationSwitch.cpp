/*
 * Runs the shared tablet test on the current runtime, without a density callback.
 */
#include "ar/ScreenOrientationSwitch.h"

#include "ar/TabletTest.h"
#include "platform/runtime/Runtime.h"

bool ScreenOrientationSwitch::IsTablet()
{
    return IsTabletScreen(engine::Runtime::Current());
}
