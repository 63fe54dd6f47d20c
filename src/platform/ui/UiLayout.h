#pragma once

#include "platform/runtime/Rect.h"

#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Object;
class Runtime;

// Where a UI object's units land on screen: screen = offset + point * scale.
struct UiSpace
{
    // The object's rectangle in its own units.
    Rect rect;
    Vector2 scale { 1, 1 };
    Vector2 offset;

    Rect ScreenRect() const
    {
        return { offset.x + rect.x * scale.x, offset.y + rect.y * scale.y, rect.width * scale.x,
                 rect.height * scale.y };
    }
    // The child's space: its RectTransform placed in this rectangle, its local scale about its pivot.
    UiSpace Child(const Object& child) const;
};

// A graphic as the frame draws it and pointers hit it.
struct UiItem
{
    Graphic* graphic { nullptr };
    Rect screenRect;
    // Pixels per canvas unit along each axis.
    Vector2 scale { 1, 1 };
    // The canvas groups' opacity.
    float alpha { 1 };
    // No canvas group above turns raycasts off.
    bool blocksRaycasts { true };
    // Where the masks above it cut its drawing and its taps off, in screen pixels (an empty
    // rectangle: all of it); none when no mask is above it.
    std::optional<Rect> clip;

    // What of it can show: its rectangle within the clip.
    Rect VisibleRect() const;
};

// The space of any object: from its top canvas down; an object under no canvas has the screen.
UiSpace ResolveUiSpace(const Object& object, Vector2 screenSize);
// Every canvas of the loaded scenes that has no canvas above it, in drawing order.
std::vector<Canvas*> TopCanvases(const Runtime& runtime);
// Every enabled graphic under the top canvases, in drawing order (canvas by canvas, depth-first,
// children after their parent).
void CollectUi(const Runtime& runtime, Vector2 screenSize, std::vector<UiItem>& items);
// Every enabled graphic of `root` and the shown objects below it, `space` being root's own, in
// drawing order (a canvas drawn somewhere else than over the screen).
void CollectUiUnder(const Object& root, const UiSpace& space, std::vector<UiItem>& items);

} // namespace engine
