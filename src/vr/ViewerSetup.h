#pragma once

#include "platform/runtime/Component.h"

namespace Interactions {

// The viewer's own buttons and its parameters: the screen stays awake; a first run (no stored
// parameters) scans the viewer's code; the settings button scans again, the close button quits,
// and newly read parameters are taken into use.
class ViewerSetup : public engine::Component
{
protected:
    void Start() override;
    void Update() override;
};

} // namespace Interactions
