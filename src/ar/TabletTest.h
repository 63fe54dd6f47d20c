#pragma once

#include <functional>

namespace engine {
class Runtime;
}

// Whether the device is a tablet: a longer side of at least 800 pixels, an Android or iOS device,
// and a diagonal of 6.5 inches or more. `logDpi` receives the density before the platform check
// (the AR scene logs it); it may be empty.
bool IsTabletScreen(engine::Runtime& runtime, const std::function<void(float dpi)>& logDpi = {});
