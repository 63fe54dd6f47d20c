#pragma once

#include "platform/runtime/Component.h"

namespace engine {

// Turns its object (the VR camera, or the rig that carries it) to the runtime's head pose in
// every update, as its local rotation: a parent may still move and turn the whole rig.
class HeadPoseFollower : public Component
{
protected:
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
};

} // namespace engine
