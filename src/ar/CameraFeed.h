#pragma once

#include "platform/runtime/Component.h"

#include <cstdint>

// Shows the tracker's latest camera picture behind the AR scene, on the camera's background,
// and gives the camera the field of view the tracker's poses assume, so that content placed
// with those poses lands on the page in the picture.
class CameraFeed : public engine::Component
{
protected:
    void Start() override;
    void Update() override;

private:
    uint64_t m_shown { 0 };
};
