#pragma once

#include "platform/runtime/Component.h"

namespace engine {

// Clips what the objects below it draw to its own rectangle, and their taps with it: a window onto
// pages that slide past (the pages beside the one shown stay hidden, and a tap beside the window
// does not reach them). A disabled mask clips nothing.
//
//   strip.AddComponent<RectMask>();   // the strip's pages show only inside the strip
class RectMask : public Component
{};

} // namespace engine
