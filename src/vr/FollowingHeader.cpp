/*
 * Computes the on-canvas direction from a badge to a 3D target and uses it to place the badge,
 * turn its arrow and switch its object on or off. OnEnable picks an edge from the angle at that
 * moment; Update recomputes the angle and compares it with the side chosen. Both rely on
 * TargetAngle, which needs CanvasSize to turn viewport fractions into canvas units.
 */
#include "vr/FollowingHeader.h"

#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace {

float AngleBetweenDegrees(engine::Vector3 a, engine::Vector3 b)
{
    float lengths = a.Length() * b.Length();
    // A zero-length vector has no direction, and dividing by it would give no usable cosine.
    if (lengths <= 0)
    {
        return 0;
    }
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
    float cosine = std::clamp(engine::Vector3::Dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * engine::kRadToDeg;
}

} // namespace

engine::Vector2 FollowingHeader::CanvasSize() const
{
    const engine::RectTransform* canvas = _mainCanvas.Get();
    if (canvas == nullptr)
    {
        return {};
    }
    const engine::Screen& screen = GetRuntime().GetScreen();
    engine::Vector2 screenSize { static_cast<float>(screen.Width()), static_cast<float>(screen.Height()) };
    engine::Rect rect = engine::ResolveUiSpace(canvas->GetObject(), screenSize).rect;
    return { rect.width, rect.height };
}

float FollowingHeader::TargetAngle() const
{
    const engine::Object* target = FollowingObject.Get();
    const engine::Camera* camera = engine::Camera::Main(GetRuntime());
    const auto* badge = GetComponent<engine::RectTransform>();
    if (target == nullptr || camera == nullptr || badge == nullptr)
    {
        return 0;
    }
    engine::Vector3 eye = camera->GetObject().WorldPosition();
    float angle = 0;
    if (const engine::RectTransform* canvas = _mainCanvas.Get())
    {
        // A target behind the view projects mirrored through the centre.
        if (AngleBetweenDegrees(target->WorldPosition() - eye, canvas->GetObject().WorldPosition() - eye) >
            90)
        {
            angle += 180;
        }
    }
    engine::Vector2 size = CanvasSize();
    engine::Vector3 viewport = camera->WorldToViewportPoint(target->WorldPosition());
    // Moves the origin from the viewport's corner to the canvas centre: with width 1000, viewport
    // x 0.75 becomes 750 - 500 = 250.
    engine::Vector2 onCanvas { viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2 };
    engine::Vector2 towards = onCanvas - badge->AnchoredPosition();
    // atan2(-1, 0) is -90 degrees, so subtracting it makes straight down zero; a target level with
    // the badge on its right gives 0 + 90 = 90.
    angle += (std::atan2(towards.y, towards.x) - std::atan2(-1.0f, 0.0f)) * engine::kRadToDeg;
    // The sum lies between -90 and 450 here, so a single turn either way brings it into range.
    while (angle < 0)
    {
        angle += 360;
    }
    while (angle >= 360)
    {
        angle -= 360;
    }
    return angle;
}

void FollowingHeader::OnEnable()
{
    auto* own = GetComponent<engine::RectTransform>();
    if (own == nullptr)
    {
        return;
    }
    _actualRT = own->SelfRef<engine::RectTransform>();
    float angle = TargetAngle();
    float halfWidth = CanvasSize().x / 2;
    engine::Vector2 place = own->AnchoredPosition();
    // Below 180 the target is to the right: at width 1000 the badge goes to 500 - 150 = 350,
    // otherwise to -350.
    place.x = angle < 180 ? halfWidth - kEdgeMargin : kEdgeMargin - halfWidth;
    own->SetAnchoredPosition(place);
    _isUsable = true;
}

void FollowingHeader::Update()
{
    float angle = TargetAngle();
    if (engine::RectTransform* arrow = _arrow.Get())
    {
        arrow->GetObject().SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::Forward()));
    }
    const engine::RectTransform* own = _actualRT.Get();
    float x = own != nullptr ? own->AnchoredPosition().x : 0;
    // Each side leaves out 15 degrees next to straight up and straight down: at x = 350, angle 160
    // is usable and 170 is not. An x of exactly 0 is never usable.
    _isUsable = (x < 0 && angle > 195 && angle < 345) || (x > 0 && angle > 15 && angle < 165);
    GetObject().SetActive(_isUsable);
}
