#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandlers.h"

#include <optional>

namespace engine {
class Image;
}

class BaseInteraction;

namespace Interactions {

// The centre of view of a VR lesson: on the head rig, it casts a ray along its forward each
// frame and tells the gaze-clickable object under it when the gaze arrives and goes. While a
// not-yet-answered SelectChar answer has the gaze, its ring fills in the answer's 1 s dwell.
// A viewer trigger (or a mouse press) clicks the pointer-click handler under the gaze and
// cancels the dwell of the object until the gaze leaves and comes back.
//
// Only what the child can see takes the gaze. An object that comes up under a gaze that has not
// moved since what it rested on went away (the next step's arrow where the last one stood, an
// answer whose picture appears) gets the gaze without a dwell: it clicks only once the gaze has
// left it and come back, as after a click.
class GazePointer : public engine::Component
{
public:
    // The object with the gaze; null when none.
    BaseInteraction* GazedObject() const { return _gazedObject.Get(); }

    float intractableDistance { 10 };
    // Found at creation when not set: the last active image named "boarder" in the rig.
    engine::Ref<engine::Image> loadingRound;
    // The current step's word picture (set and shown by the level manager).
    engine::Ref<engine::Image> textImage;

    engine::Ref<BaseInteraction> _gazedObject;
    engine::PointerEvent _eventData;
    // Remaining ring time; -1 while the ring is idle.
    float _animationTimer { -1 };

    // How far the head may drift and still count as resting.
    static constexpr float kRestingDegrees = 3;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UpdatePointer();
    void UpdateRing();
    void LeaveGazed();
    void StartRing();
    void StopRing();
    // Notes where the gaze rests when what it rested on went away or is hidden, and forgets it
    // once the head has turned.
    void FollowRest(engine::Vector3 forward, bool gazedWentAway, bool hiddenUnderGaze);

    // The gaze direction at the moment what it rested on went away; none while the head moves.
    std::optional<engine::Vector3> m_restDirection;
    // _gazedObject came up under the resting gaze and has had no OnEnter.
    bool m_gazedWithoutDwell { false };
    bool m_hadGazed { false };
};

} // namespace Interactions
