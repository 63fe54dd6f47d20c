#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace engine {

// Lets the user steer the virtual camera: dragging tilts (up and down) and turns (sideways) the
// page, the wheel moves closer or further, PageUp / PageDown step through the book's pages, a
// digit picks that page of the current exercise, Tab shows the next page beside it or takes it away.
class VirtualCameraControl : public Component
{
protected:
    void Update() override;

private:
    Vector2 m_lastMouse;
    bool m_dragging { false };
};

} // namespace engine
