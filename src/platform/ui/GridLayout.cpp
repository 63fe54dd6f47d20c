/*
 * Places each child that is itself active at a running x offset, adding a RectTransform where one
 * is missing, then sizes the object's own rectangle to the row.
 */
#include "platform/ui/GridLayout.h"

#include "platform/runtime/Object.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void GridLayout::Apply()
{
    float x = 0;
    int placed = 0;
    for (const auto& child : GetObject().Children())
    {
        if (!child->IsActiveSelf())
        {
            continue;
        }
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (rect == nullptr)
        {
            rect = &child->AddComponent<RectTransform>();
        }
        rect->SetAnchors({ 0, 1 }, { 0, 1 });
        rect->SetPivot({ 0, 1 });
        rect->SetAnchoredPosition({ x, 0 });
        rect->SetSizeDelta(m_cellSize);
        x += m_cellSize.x + m_spacing;
        ++placed;
    }
    if (RectTransform* own = GetComponent<RectTransform>())
    {
        // Each cell adds a spacing after it, so the last one is taken off: three 24-wide cells 14
        // apart reach 114 and give 100.
        const float width = placed > 0 ? x - m_spacing : 0;
        own->SetSizeDelta({ width, m_cellSize.y });
    }
}

} // namespace engine
