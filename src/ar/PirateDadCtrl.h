#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

// The pirate dad of an AR scene: his title goes away and, a second later, his pose shows.
class PirateDadCtrl : public engine::Component
{
public:
    // Logs "Pirate hover".
    void OnClickPirateHover();
    void OnClickPirateSelect() {}

    engine::Ref<engine::Object> tPose;
    engine::Ref<engine::Object> title;

protected:
    void Start() override;

private:
    engine::Routine<> ShowPose();
};
