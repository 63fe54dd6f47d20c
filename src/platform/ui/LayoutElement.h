#pragma once

#include "platform/runtime/Component.h"

namespace engine {

// The size a UI element asks of the layout around it (a content-size fitter above it). Negative:
// no wish, its rectangle's size counts. A disabled layout element asks nothing.
//
//   LayoutElement& wish = chip.AddComponent<LayoutElement>();
//   wish.preferredWidth = 240;
class LayoutElement : public Component
{
public:
    float preferredWidth { -1 };
    float preferredHeight { -1 };
};

} // namespace engine
