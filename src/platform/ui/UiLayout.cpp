/*
 * Turns the object tree under the canvases into a flat, back-to-front list of graphics with their
 * screen rectangles, opacity and clipping. CollectUi starts one Walk per top canvas, and each step
 * down derives the child's space from its parent's through UiSpace::Child. ResolveUiSpace repeats
 * that descent for a single object, so both must place objects by the same rules. Nothing is
 * cached: results hold only until the tree or the screen size changes.
 */
#include "platform/ui/UiLayout.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

UiSpace CanvasSpace(const Canvas& canvas, Vector2 screenSize)
{
    float scale = canvas.ScaleFactorFor(screenSize);
    return UiSpace { { 0, 0, screenSize.x / scale, screenSize.y / scale }, { scale, scale }, {} };
}

bool IsTopCanvas(const Canvas& canvas)
{
    for (const Object* at = canvas.GetObject().Parent(); at != nullptr; at = at->Parent())
    {
        if (at->GetComponent<Canvas>() != nullptr)
        {
            return false;
        }
    }
    return true;
}

// Rectangles that don't meet give zero width or height, never a negative size.
Rect Intersect(Rect a, Rect b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return { x, y, std::max(0.0f, std::min(a.XMax(), b.XMax()) - x),
             std::max(0.0f, std::min(a.YMax(), b.YMax()) - y) };
}

// Alpha, blocks and clip are passed by value, so what one child changes never leaks to its
// siblings.
void Walk(const Object& object, const UiSpace& space, float alpha, bool blocks, std::optional<Rect> clip,
          std::vector<UiItem>& items)
{
    for (const auto& component : object.Components())
    {
        if (auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            group != nullptr && group->IsEnabled())
        {
            // Group alphas multiply: 0.5 under 0.5 gives 0.25, while a group that ignores its
            // parents restarts at its own 0.5.
            alpha = group->IgnoresParentGroups() ? group->Alpha() : alpha * group->Alpha();
            blocks =
                group->IgnoresParentGroups() ? group->BlocksRaycasts() : blocks && group->BlocksRaycasts();
        }
    }
    Rect screenRect = space.ScreenRect();
    // A second pass, so that a group affects graphics on its own object whatever the component
    // order.
    for (const auto& component : object.Components())
    {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic != nullptr && graphic->IsActiveAndEnabled())
        {
            items.push_back(UiItem { graphic, screenRect, space.scale, alpha, blocks, clip });
        }
    }
    // Applied after the object's own graphics are listed, so a mask cuts only what lies below it.
    if (const auto* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->IsEnabled())
    {
        clip = clip ? Intersect(*clip, screenRect) : screenRect;
    }
    for (const auto& child : object.Children())
    {
        if (child->IsActiveSelf())
        {
            Walk(*child, space.Child(*child), alpha, blocks, clip, items);
        }
    }
}

} // namespace

Rect UiItem::VisibleRect() const
{
    return clip ? Intersect(screenRect, *clip) : screenRect;
}

UiSpace UiSpace::Child(const Object& child) const
{
    UiSpace result = *this;
    const RectTransform* transform = child.GetComponent<RectTransform>();
    result.rect = transform != nullptr ? transform->RectIn(rect) : rect;
    Vector3 localScale = child.LocalTransform().localScale;
    if (localScale.x != 1 || localScale.y != 1)
    {
        Vector2 pivot = transform != nullptr ? transform->Pivot() : Vector2 { 0.5f, 0.5f };
        // The pivot must stay put on screen. With scale 2, offset 0, pivot at 100 and local scale
        // 0.5, the offset becomes 100 and the scale 1, so the pivot still lands on pixel 200.
        Vector2 at { result.rect.x + result.rect.width * pivot.x,
                     result.rect.y + result.rect.height * pivot.y };
        result.offset = { offset.x + scale.x * at.x * (1 - localScale.x),
                          offset.y + scale.y * at.y * (1 - localScale.y) };
        result.scale = { scale.x * localScale.x, scale.y * localScale.y };
    }
    return result;
}

UiSpace ResolveUiSpace(const Object& object, Vector2 screenSize)
{
    std::vector<const Object*> ancestors;
    size_t top = SIZE_MAX;
    for (const Object* at = &object; at != nullptr; at = at->Parent())
    {
        if (at->GetComponent<Canvas>() != nullptr)
        {
            // Overwritten on the way up, so the outermost canvas wins.
            top = ancestors.size();
        }
        ancestors.push_back(at);
    }
    if (top == SIZE_MAX)
    {
        return UiSpace { { 0, 0, screenSize.x, screenSize.y } };
    }
    UiSpace space = CanvasSpace(*ancestors[top]->GetComponent<Canvas>(), screenSize);
    // Starts just below the canvas, whose own object takes the canvas space directly.
    for (size_t i = top; i-- > 0;)
    {
        space = space.Child(*ancestors[i]);
    }
    return space;
}

std::vector<Canvas*> TopCanvases(const Runtime& runtime)
{
    std::vector<Canvas*> canvases = runtime.Enabled<Canvas>();
    std::erase_if(canvases, [](Canvas* canvas) { return !IsTopCanvas(*canvas); });
    runtime.SortInTreeOrder(canvases);
    // Stable, so canvases of equal sorting order keep their tree order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

void CollectUi(const Runtime& runtime, Vector2 screenSize, std::vector<UiItem>& items)
{
    items.clear();
    for (Canvas* canvas : TopCanvases(runtime))
    {
        Walk(canvas->GetObject(), CanvasSpace(*canvas, screenSize), 1, true, std::nullopt, items);
    }
}

void CollectUiUnder(const Object& root, const UiSpace& space, std::vector<UiItem>& items)
{
    items.clear();
    // Groups and masks above the root have no effect here.
    Walk(root, space, 1, true, std::nullopt, items);
}

} // namespace engine
