/*
 * Switches between a VR camera and a normal one, bringing the XR loader up or down with them.
 * OnCharSelect flips gMode and CameraSelect applies it: StartXR runs as a routine because the
 * loader takes time to initialise, while StopXR finishes within the call. On the way back the
 * normal camera also gets a projection built from its own settings and scale.
 */
#include "vr/SwtchCtrl.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/xr/XRManagement.h"
#include "vr/CharBase.h"

#include <sstream>

namespace {

// Camera space looks along +z; the box [left, right] x [bottom, top] x [near, far] maps to -1..1.
engine::Matrix4 OrthographicBox(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane)
{
    // Each extent is a divisor, so opposite edges must differ. The cells not written here rely on
    // a default Matrix4 being the identity.
    engine::Matrix4 p;
    p.m[0][0] = 2.0f / (right - left);
    p.m[0][3] = -(right + left) / (right - left);
    p.m[1][1] = 2.0f / (top - bottom);
    p.m[1][3] = -(top + bottom) / (top - bottom);
    // With near 1 and far 101 these are 0.02 and -1.02, so z = 1 maps to -1 and z = 101 to 1.
    p.m[2][2] = 2.0f / (farPlane - nearPlane);
    p.m[2][3] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return p;
}

} // namespace

void SwtchCtrl::OnCharSelect()
{
    // Flipped before the call, as CameraSelect reads gMode to decide which way to go.
    gMode = gMode == GameMode::VR ? GameMode::Normal : GameMode::VR;
    CameraSelect();
}

bool SwtchCtrl::_isVrModeEnabled() const
{
    auto* xr = GetRuntime().GetFacility<engine::XRManagement>();
    return xr != nullptr && xr->HasActiveLoader();
}

void SwtchCtrl::CameraSelect()
{
    if (gMode == GameMode::VR)
    {
        StartRoutine(StartXR());
    }
    else
    {
        StopXR();
    }
}

engine::Routine<> SwtchCtrl::StartXR()
{
    SetShown(vrCamObj, true);
    SetShown(normalCam, false);
    auto* xr = GetRuntime().GetFacility<engine::XRManagement>();
    if (xr != nullptr)
    {
        co_await engine::WaitFor(xr->InitializeLoader());
    }
    // Asked again after the wait, because an initialisation that has ended may still have left no
    // active loader, and the subsystems are started only with one.
    if (xr == nullptr || !xr->HasActiveLoader())
    {
        engine::Log::Error("Initializing XR Failed.");
        co_return;
    }
    xr->StartSubsystems();
}

engine::Camera* SwtchCtrl::NormalCamera() const
{
    engine::Object* object = normalCam.Get();
    return object != nullptr ? object->GetComponent<engine::Camera>() : nullptr;
}

engine::Matrix4 SwtchCtrl::NormalProjection(const engine::Camera& camera, engine::Vector2 scale)
{
    if (camera.IsOrthographic())
    {
        float size = camera.OrthographicSize();
        // Centred: a left edge at half the right one's distance would push the picture off-centre.
        return OrthographicBox(-size * scale.x, size * scale.x, -size * scale.y, size * scale.y,
                               camera.NearClipPlane(), camera.FarClipPlane());
    }
    // The width-to-height ratio is twice scale.x / scale.y, so equal scales give 2; scale.y must
    // not be 0.
    return engine::Matrix4::Perspective(camera.FieldOfView(), 2 * scale.x / scale.y, camera.NearClipPlane(),
                                        camera.FarClipPlane());
}

void SwtchCtrl::StopXR()
{
    SetShown(vrCamObj, false);
    SetShown(normalCam, true);
    // Without a normal camera just the projection and the log line are skipped; XR is still shut
    // down below.
    if (engine::Camera* camera = NormalCamera())
    {
        camera->SetProjectionOverride(NormalProjection(*camera, scale));
        std::ostringstream width;
        width << camera->ViewportRect().width;
        engine::Log::Info("ViewportRect : " + width.str());
    }
    if (auto* xr = GetRuntime().GetFacility<engine::XRManagement>())
    {
        // The subsystems stop first, while the loader they belong to is still initialised.
        xr->StopSubsystems();
        xr->DeinitializeLoader();
    }
}
