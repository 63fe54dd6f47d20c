#pragma once

#include "platform/runtime/Component.h"
#include "platform/ui/Label.h"

// An animated loading label: the text of "loading" followed by ".", "..", "..." in turn, one step
// every third of a second, after a first third of a second showing what the layout put there.
class LaodingCtrl : public engine::Component
{
public:
    engine::Routine<> LoadingCorutine();

    // The label on this component's own object, taken when the scene starts.
    engine::Ref<engine::Label> _load_text;

protected:
    void Start() override;
};
