#pragma once

#include "platform/runtime/Component.h"

// On the container of the profile items: sizes its cells from the list area's height and puts
// a short row in the middle, a longer one at the left.
class ProfileContentCtrl : public engine::Component
{
public:
    // Fewer than 3 items: pivot (0.5, 0.5), the row centred in the list area; 3 or more: pivot
    // (0, 1), the row from the area's top-left corner. Either way back at its origin.
    void CheckPivotVal();

protected:
    // Cells of ((h - 100) * 9 / 11) x (h - 100), h being the height of the parent's parent.
    void Start() override;
};
