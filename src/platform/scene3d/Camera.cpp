/*
 * Turns a camera's settings and its object's pose into matrices, and uses them to carry points
 * between world, viewport and screen pixels. A world point goes through the camera matrix and then
 * the projection; the way back unprojects a viewport point into a ray and picks a point on it. The
 * screen conversions are built on the viewport ones, with PixelRect as the link. Nothing is
 * cached, so a result reflects the settings, pose and screen size at the time of the call.
 */
#include "platform/scene3d/Camera.h"

#include "platform/runtime/Runtime.h"

#include <limits>

namespace engine {

Matrix4 Camera::ProjectionMatrix(float aspect) const
{
    // While an override is set, the aspect, field of view and clip planes have no effect on the
    // result.
    if (m_projectionOverride)
    {
        return *m_projectionOverride;
    }
    if (aspect <= 0)
    {
        aspect = 1;
    }
    return m_orthographic ? Matrix4::Orthographic(m_orthographicSize, aspect, m_near, m_far)
                          : Matrix4::Perspective(m_fieldOfView, aspect, m_near, m_far);
}

Matrix4 Camera::WorldToCameraMatrix() const
{
    const Object& object = GetObject();
    // Scale is fixed at one, so scaling the object changes neither the view nor the depths
    // measured in it.
    return Matrix4::TRS(object.WorldPosition(), object.WorldRotation(), Vector3::One()).Inverse();
}

Rect Camera::PixelRect() const
{
    Screen& screen = GetRuntime().GetScreen();
    float width = static_cast<float>(screen.Width());
    float height = static_cast<float>(screen.Height());
    // On a 1920 x 1080 screen a viewport of { 0.5, 0, 0.5, 1 } gives { 960, 0, 960, 1080 }.
    return { m_viewport.x * width, m_viewport.y * height, m_viewport.width * width,
             m_viewport.height * height };
}

float Camera::Aspect() const
{
    Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    Vector3 local = WorldToCameraMatrix().MultiplyPoint(world);
    Vector4 clip = ProjectionMatrix(Aspect()) * Vector4 { local.x, local.y, local.z, 1 };
    float w = clip.w != 0 ? clip.w : std::numeric_limits<float>::min();
    // Clip coordinates -1..1 become 0..1, so 0 lands at 0.5. The depth is taken from camera space,
    // before projection, so it stays in world units and is negative behind the camera.
    return { (clip.x / w + 1) / 2, (clip.y / w + 1) / 2, local.z };
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
    Rect pixels = PixelRect();
    return { pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z };
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    Rect pixels = PixelRect();
    return { pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0,
             pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0, screen.z };
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const
{
    // Unprojecting the near and far ends of the pixel's line works for any projection.
    Matrix4 inverse = ProjectionMatrix(Aspect()).Inverse();
    float x = viewport.x * 2 - 1;
    float y = viewport.y * 2 - 1;
    Vector3 nearPoint = inverse.MultiplyPoint({ x, y, -1 });
    Vector3 farPoint = inverse.MultiplyPoint({ x, y, 1 });
    Matrix4 toWorld = WorldToCameraMatrix().Inverse();
    Vector3 origin = toWorld.MultiplyPoint(nearPoint);
    Vector3 direction = (toWorld.MultiplyPoint(farPoint) - origin).Normalized();
    return { origin, direction };
}

Ray Camera::ScreenPointToRay(Vector2 screen) const
{
    Vector3 viewport = ScreenToViewportPoint({ screen.x, screen.y, 0 });
    return ViewportPointToRay({ viewport.x, viewport.y });
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    // The point of the viewport's ray that lies `z` in front of the camera.
    Ray ray = ViewportPointToRay({ viewport.x, viewport.y });
    Vector3 forward = GetObject().Forward();
    float along = Vector3::Dot(ray.direction, forward);
    float originDepth = Vector3::Dot(ray.origin - GetObject().WorldPosition(), forward);
    if (along == 0)
    {
        return ray.origin;
    }
    // Depth counts along forward, while the ray may slant, hence the division. In the middle of
    // the view with the near plane at 0.3, originDepth is 0.3 and along is 1, so z = 5 lies 4.7
    // along the ray.
    return ray.GetPoint((viewport.z - originDepth) / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::Main(const Runtime& runtime)
{
    // A tagged camera before an untagged one, then the lowest depth, then the first in the tree.
    Camera* best = nullptr;
    for (Camera* camera : runtime.Enabled<Camera>())
    {
        bool tagged = camera->GetObject().Tag() == "MainCamera";
        bool bestTagged = best != nullptr && best->GetObject().Tag() == "MainCamera";
        if (bestTagged && !tagged)
        {
            continue;
        }
        if (best == nullptr || (tagged && !bestTagged) || camera->Depth() < best->Depth() ||
            (camera->Depth() == best->Depth() && runtime.IsBeforeInTree(*camera, *best)))
        {
            best = camera;
        }
    }
    return best;
}

} // namespace engine
