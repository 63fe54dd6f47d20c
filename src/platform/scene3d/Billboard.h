#pragma once

#include "platform/runtime/Math.h"

namespace engine {

class Runtime;

// The directions a flat shape takes to face the main camera: its right and up, and the way the
// camera looks (world axes when there is no camera).
struct BillboardAxes
{
    Vector3 right { 1, 0, 0 };
    Vector3 up { 0, 1, 0 };
    Vector3 forward { 0, 0, 1 };

    static BillboardAxes Facing(const Runtime& runtime);
};

} // namespace engine
