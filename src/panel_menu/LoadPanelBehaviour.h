#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"

// The spinner of the loading overlay: turns its part about its own z axis, `speed` radians a
// second, while enabled.
class LoadPanelBehaviour : public engine::Component
{
public:
    float speed { 10 };
    engine::Ref<engine::Object> RotatingPart;

protected:
    void Update() override;
};
