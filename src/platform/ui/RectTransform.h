#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Rect.h"

namespace engine {

// The rectangle of a UI object, placed in its parent's rectangle (or its canvas's):
//
//   anchor box = the parent rectangle's points at anchorMin and anchorMax (0..1 each way);
//   size       = anchor box size + sizeDelta;
//   the pivot (0..1 inside the rectangle) sits at the anchor box's point at the pivot plus
//   anchoredPosition.
//
// So equal anchors give a fixed-size rectangle at a point of the parent, and anchors (0,0)-(1,1)
// stretch it with sizeDelta as the margins. Units are the canvas's (screen pixels divided by its
// scale factor). The object's local scale (x, y) scales the rectangle and its children about the
// pivot; its local position and rotation are not used by UI. An object without a RectTransform
// under a canvas fills its parent's rectangle.
class RectTransform : public Component
{
public:
    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    Vector2 Pivot() const { return m_pivot; }
    void SetAnchorMin(Vector2 anchor) { m_anchorMin = anchor; }
    void SetAnchorMax(Vector2 anchor) { m_anchorMax = anchor; }
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax)
    {
        m_anchorMin = anchorMin;
        m_anchorMax = anchorMax;
    }
    void SetAnchoredPosition(Vector2 position) { m_anchoredPosition = position; }
    void SetSizeDelta(Vector2 size) { m_sizeDelta = size; }
    void SetPivot(Vector2 pivot) { m_pivot = pivot; }
    // Stretches over the parent with these insets (left/bottom, right/top), pivot unchanged.
    void Stretch(Vector2 insetMin = {}, Vector2 insetMax = {});
    // A fixed-size rectangle whose pivot sits `position` away from the parent's point at `anchor`.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    // This rectangle inside a parent rectangle, in the same units.
    Rect RectIn(Rect parent) const;
    // The rectangle on screen now, in pixels (origin bottom left); valid until the tree or the
    // screen changes. Not under a canvas: the whole screen.
    Rect ScreenRect() const;

private:
    Vector2 m_anchorMin { 0.5f, 0.5f };
    Vector2 m_anchorMax { 0.5f, 0.5f };
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta { 100, 100 };
    Vector2 m_pivot { 0.5f, 0.5f };
};

} // namespace engine
