#pragma once

#include "platform/runtime/Component.h"

// The detectors that the scene wires to a target's found and lost events itself (ModelDetector,
// PageDetection, QuestionDetection); both operations do nothing here.
class Detector : public engine::Component
{
public:
    virtual void OnTrackingFound() {}
    virtual void OnTrackingLost() {}
};
