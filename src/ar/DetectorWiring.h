#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <vector>

// The scene's wiring of a page's target to a detector that does not subscribe itself
// (ModelDetector, PageDetection, QuestionDetection): the found and lost events of the image
// target on this object call the first Detector on it. Without a target or a detector it wires
// nothing.
class DetectorWiring : public engine::Component
{
protected:
    void Awake() override;

private:
    std::vector<engine::Subscription> m_subscriptions;
};
