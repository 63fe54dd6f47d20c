#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Matrix4.h"
#include "platform/runtime/Ray.h"
#include "platform/runtime/Rect.h"

#include <optional>

namespace engine {

class Runtime;

enum class CameraClear
{
    // Fills its viewport with the background colour first.
    SolidColor,
    // Draws over what earlier cameras drew.
    Nothing,
};

// Which eyes a camera draws when stereo is on.
enum class StereoTargetEye
{
    // Left half and right half, from two positions a little apart.
    Both,
    // Drawn once over its whole viewport even in stereo.
    None,
};

// Looks along its object's forward (+z) with its up (+y). Perspective (vertical field of view)
// or orthographic (half the view's height); only what lies between the near and far planes is
// drawn. The viewport rect is normalised (0..1, origin bottom left) over the screen; cameras
// draw in order of depth, lowest first, each over the earlier ones.
//
// Coordinates: screen points are pixels, origin bottom left, with z the distance in front of
// the camera; viewport points are 0..1 over the camera's viewport, z the same.
class Camera : public Component
{
public:
    // Listed while enabled, so that `Main` and the frame find cameras without walking the scenes.
    Camera() { ListWhileEnabled<Camera>(); }

    bool IsOrthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    float NearClipPlane() const { return m_near; }
    float FarClipPlane() const { return m_far; }
    void SetClipPlanes(float nearPlane, float farPlane)
    {
        m_near = nearPlane;
        m_far = farPlane;
    }
    Rect ViewportRect() const { return m_viewport; }
    void SetViewportRect(Rect rect) { m_viewport = rect; }
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    CameraClear ClearFlags() const { return m_clear; }
    void SetClearFlags(CameraClear clear) { m_clear = clear; }
    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(Color color) { m_background = color; }
    // Layers drawn: bit n for layer n.
    uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && (m_cullingMask >> layer & 1u) != 0; }
    StereoTargetEye TargetEye() const { return m_targetEye; }
    void SetTargetEye(StereoTargetEye eye) { m_targetEye = eye; }

    // Replaces the projection made from the settings (an AR camera's intrinsics, say); empty
    // goes back to it. Applies to camera space as Matrix4.h describes it.
    void SetProjectionOverride(std::optional<Matrix4> projection) { m_projectionOverride = projection; }
    bool HasProjectionOverride() const { return m_projectionOverride.has_value(); }
    // The projection for a viewport of this aspect (width over height).
    Matrix4 ProjectionMatrix(float aspect) const;
    // World to camera space (x right, y up, z forward), from the object's position and rotation.
    Matrix4 WorldToCameraMatrix() const;
    // The viewport in screen pixels on the runtime's screen.
    Rect PixelRect() const;

    // --- Conversions, on the runtime's screen
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    // The enabled camera tagged "MainCamera" (else any), lowest depth first; null when none.
    static Camera* Main(const Runtime& runtime);

private:
    float Aspect() const;

    bool m_orthographic { false };
    float m_fieldOfView { 60 };
    float m_orthographicSize { 5 };
    float m_near { 0.3f };
    float m_far { 1000 };
    Rect m_viewport { 0, 0, 1, 1 };
    float m_depth { 0 };
    CameraClear m_clear { CameraClear::SolidColor };
    Color m_background { 0.19f, 0.30f, 0.47f, 1 };
    uint32_t m_cullingMask { 0xffffffffu };
    StereoTargetEye m_targetEye { StereoTargetEye::Both };
    std::optional<Matrix4> m_projectionOverride;
};

} // namespace engine
