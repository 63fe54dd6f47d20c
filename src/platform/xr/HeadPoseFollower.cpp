/*
 * Copies the runtime's shared head pose into its object's local rotation.
 */
#include "platform/xr/HeadPoseFollower.h"

#include "platform/runtime/Object.h"
#include "platform/xr/HeadPose.h"

namespace engine {

void HeadPoseFollower::Follow()
{
    GetObject().SetLocalRotation(HeadPose::Of(GetRuntime()).Rotation());
}

} // namespace engine
