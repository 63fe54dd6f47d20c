/*
 * Projects the target through the main camera and moves the hand there in LateUpdate, after the
 * frame's ordinary updates.
 */
#include "ar/TutorialHand.h"

#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

void TutorialHand::LateUpdate()
{
    const engine::Object* pointed = target.Get();
    const engine::Camera* camera = engine::Camera::Main(GetRuntime());
    auto* own = GetComponent<engine::RectTransform>();
    const engine::Object* canvas = GetObject().Parent();
    if (pointed == nullptr || !pointed->IsActiveInHierarchy() || camera == nullptr || own == nullptr ||
        canvas == nullptr)
    {
        return;
    }
    const engine::Vector3 seen = camera->WorldToViewportPoint(pointed->WorldPosition());
    // A point at or behind the camera plane has no usable projection, so the hand keeps its last
    // place.
    if (seen.z <= 0)
    {
        return;
    }
    const engine::Screen& screen = GetRuntime().GetScreen();
    const engine::Rect area = engine::ResolveUiSpace(*canvas, { static_cast<float>(screen.Width()),
                                                                static_cast<float>(screen.Height()) })
                                  .rect;
    // Anchored at the canvas's middle.
    const engine::Vector2 point { (seen.x - 0.5f) * area.width, (seen.y - 0.5f) * area.height };
    // On an 800 by 600 canvas, a target seen at (0.75, 0.5) gives the point (200, 0); taking off
    // the fingertip (-14, 51) puts the picture's centre at (214, -51).
    own->SetAnchoredPosition(point - fingertip);
}
