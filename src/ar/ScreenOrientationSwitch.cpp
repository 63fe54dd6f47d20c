#include "ar/ScreenOrientationSwitch.h"

#include "ar/TabletTest.h"
#include "platform/Runtime.h"

bool ScreenOrientationSwitch::IsTablet()
{
    return IsTabletScreen(engine::Runtime::Current());
}
