/*
 * Turns anchors, pivot, position and size delta into rectangles. Stretch and Place only store
 * those values; RectIn derives a rectangle from them for one parent, and ScreenRect has
 * ResolveUiSpace go through the ancestors on each call, so nothing is cached.
 */
#include "platform/ui/RectTransform.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/UiLayout.h"

namespace engine {

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax)
{
    m_anchorMin = { 0, 0 };
    m_anchorMax = { 1, 1 };
    // With a pivot of 0.5, insets of 10 left and 30 right store a width delta of -40 and a
    // position of -10; in a parent 200 wide RectIn then gives x 10 and width 160.
    m_sizeDelta = { -(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y) };
    // The left edge lies anchoredPosition.x - pivot.x * sizeDelta.x from the box's left edge.
    m_anchoredPosition = { insetMin.x * (1 - m_pivot.x) - insetMax.x * m_pivot.x,
                           insetMin.y * (1 - m_pivot.y) - insetMax.y * m_pivot.y };
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size)
{
    m_anchorMin = anchor;
    m_anchorMax = anchor;
    m_anchoredPosition = position;
    m_sizeDelta = size;
}

Rect RectTransform::RectIn(Rect parent) const
{
    float boxMinX = parent.x + parent.width * m_anchorMin.x;
    float boxMinY = parent.y + parent.height * m_anchorMin.y;
    float boxWidth = parent.width * (m_anchorMax.x - m_anchorMin.x);
    float boxHeight = parent.height * (m_anchorMax.y - m_anchorMin.y);
    float width = boxWidth + m_sizeDelta.x;
    float height = boxHeight + m_sizeDelta.y;
    float pivotX = boxMinX + boxWidth * m_pivot.x + m_anchoredPosition.x;
    float pivotY = boxMinY + boxHeight * m_pivot.y + m_anchoredPosition.y;
    return { pivotX - width * m_pivot.x, pivotY - height * m_pivot.y, width, height };
}

Rect RectTransform::ScreenRect() const
{
    const Screen& screen = GetRuntime().GetScreen();
    UiSpace space = ResolveUiSpace(
        GetObject(), { static_cast<float>(screen.Width()), static_cast<float>(screen.Height()) });
    return space.ScreenRect();
}

} // namespace engine
