#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace Animations {

// Flies its object into the player and removes it: at most collectTime seconds, or until it is
// within 0.1 units of the player.
class Collectable : public engine::Component
{
public:
    // Gaze and clicks stop reaching it at once.
    void Collect();

    float collectTime { 3 };
    engine::Ref<engine::Object> _player;
    static constexpr float CollectingDistance = 0.1f;

private:
    engine::Routine<> Fly(float seconds);
};

} // namespace Animations
