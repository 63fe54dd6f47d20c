#pragma once

#include "platform/runtime/Component.h"

// Carries the tablet test without its log line; nothing in the app calls it, and its start does
// nothing.
class ScreenOrientationSwitch : public engine::Component
{
public:
    static bool IsTablet();
};
