#pragma once

#include "platform/runtime/Component.h"

// Fits the tracker's camera picture (shown by the CameraBackground beside it) whole into the AR
// camera's view, and gives the camera the field of view the tracker's poses assume, so that
// content placed with those poses lands on the page in the picture, in one view or in each eye.
class CameraFeed : public engine::Component
{
protected:
    void Start() override;
    void Update() override;
};
