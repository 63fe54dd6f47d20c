/*
 * Copies the main camera's axes, so shapes built on them lie parallel to its view plane rather
 * than each turning towards the camera's position.
 */
#include "platform/scene3d/Billboard.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"

namespace engine {

BillboardAxes BillboardAxes::Facing(const Runtime& runtime)
{
    BillboardAxes axes;
    if (const Camera* camera = Camera::Main(runtime))
    {
        const Object& object = camera->GetObject();
        axes.right = object.Right();
        axes.up = object.Up();
        axes.forward = object.Forward();
    }
    return axes;
}

} // namespace engine
