#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace engine {
class Image;
}

// A second dwell, driven by the hover events of an XR interactor: while the hover lasts the ring
// fills over l_time, and one frame later whatever lies ahead on the "Interaction" layer (within
// 100 units) is selected. Ending the hover stops the ring and selects nothing.
//
//   interactor.HoverEntered().AddPersistent([&] { gaze.OnHoverEnterInteractor(); });
//   interactor.HoverExited().AddPersistent([&] { gaze.OnHoverExitInteractor(); });
class GazeCtrl : public engine::Component
{
public:
    void OnHoverEnterInteractor();
    void OnHoverExitInteractor();

    engine::Ref<engine::Image> boarder;
    float l_time { 1 };
    bool isHover { false };
    static constexpr float _maxDistance = 100;
    engine::Ref<engine::Object> _gazedAtObject;

protected:
    void Awake() override;

private:
    engine::Routine<> HoverEnter();
    void Select();
};
