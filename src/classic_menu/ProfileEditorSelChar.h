#pragma once

#include "platform/runtime/Component.h"

#include <cstdint>

// A character button of the editing screen; its child 0 is its selection frame.
class ProfileEditorSelChar : public engine::Component
{
public:
    // Frames this button alone among its siblings and chooses its picture on the editing screen.
    void OnClick_ProfileCharacter();

    int32_t char_idx { 0 };
};
