#pragma once

#include "platform/runtime/Component.h"

// A touch-screen button of a VR scene that only reports its press.
class TouchCtrl : public engine::Component
{
public:
    // Logs "Onclick".
    void OnClickBtn();
};
