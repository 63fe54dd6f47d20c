#pragma once

#include "platform/runtime/Math.h"
#include "platform/runtime/Matrix4.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "vr/BaseInteraction.h"

namespace engine {
class Camera;
}

enum class GameMode
{
    Normal = 0,
    VR = 1,
};

// Switches a scene between the stereo viewer (the stereo rig shown, XR running) and a normal
// single camera with a projection of its own. It never clicks by dwell: the toggle comes from
// GazeCtrl's "OnCharSelect" or a binding.
class SwtchCtrl : public BaseInteraction
{
public:
    // Toggles the mode.
    void OnCharSelect() override;
    // The XR loader has finished initialising.
    bool _isVrModeEnabled() const;
    // The projection the normal camera takes for `scale`: orthographic over the camera's size times
    // the scale, or perspective with its field of view at aspect 2 * scale.x / scale.y.
    static engine::Matrix4 NormalProjection(const engine::Camera& camera, engine::Vector2 scale);

    GameMode gMode { GameMode::VR };
    engine::Ref<engine::Object> vrCamObj;
    engine::Ref<engine::Object> normalCam;
    engine::Ref<engine::Object> vrIcon;
    engine::Ref<engine::Object> normalIcon;
    engine::Vector2 scale { 1, 1 };

protected:
    void Start() override { CameraSelect(); }
    // Its own, empty frame step: no dwell.
    void Update() override {}

private:
    void CameraSelect();
    engine::Routine<> StartXR();
    void StopXR();
    engine::Camera* NormalCamera() const;
};
