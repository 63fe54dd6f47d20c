#pragma once

#include "platform/runtime/Component.h"

// Keeps a sprite renderer's picture `width` world units wide whatever picture it is given (the
// page-audio player hands the page cards over when the scene starts).
class FitSpriteWidth : public engine::Component
{
public:
    float width { 1.0f };

protected:
    void LateUpdate() override;
};
