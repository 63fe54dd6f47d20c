/*
 * Moves a page's object to the tracked pose late in each frame, by turning the camera-relative
 * pose into a world matrix and splitting that into position, rotation and scale. While tracking is
 * lost the object stays where it was last put.
 */
#include "ar/PageAnchor.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/tracking/ImageTarget.h"

#include <cmath>

namespace {

engine::Vector3 Column(const engine::Matrix4& matrix, int column)
{
    return { matrix.m[0][column], matrix.m[1][column], matrix.m[2][column] };
}

float Length(engine::Vector3 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

void PageAnchor::LateUpdate()
{
    auto* target = GetObject().GetComponent<engine::ImageTarget>();
    engine::Camera* camera = engine::Camera::Main(GetRuntime());
    if (target == nullptr || camera == nullptr || !target->IsTracked())
    {
        return;
    }
    const engine::Object& eye = camera->GetObject();
    // The camera enters with scale 1, so a scaled camera object cannot stretch the page.
    const engine::Matrix4 world =
        engine::Matrix4::TRS(eye.WorldPosition(), eye.WorldRotation(), { 1, 1, 1 }) *
        target->Pose().cameraFromTarget;
    const engine::Vector3 right = Column(world, 0);
    const engine::Vector3 up = Column(world, 1);
    const engine::Vector3 forward = Column(world, 2);
    const float scale = Length(right);
    // A zero-length axis gives LookRotation no direction, so the previous pose is kept.
    if (scale <= 0.0f || Length(up) <= 0.0f || Length(forward) <= 0.0f)
    {
        return;
    }
    GetObject().SetWorldPosition(Column(world, 3));
    GetObject().SetWorldRotation(engine::Quaternion::LookRotation(forward, up));
    // Column lengths are the scale: a right column of (0.2, 0, 0) gives an x scale of 0.2.
    GetObject().SetLocalScale({ scale, Length(up), Length(forward) });
    m_hasPose = true;
}
