#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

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
