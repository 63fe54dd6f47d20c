#pragma once

#include "platform/runtime/Component.h"

// On a UI element that sizes itself to its content (a content-size fitter) and sits inside a
// parent that does the same: each frame the element fits itself afresh, then, after every
// update, publishes its new width as its layout element's preferred width, so that the parent's
// next fit counts it.
class ImbricatedContentSizeFitterChild : public engine::Component
{
protected:
    void Update() override;
    void LateUpdate() override;
};
