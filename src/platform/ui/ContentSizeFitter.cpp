/*
 * Adds up the widths of an object's active direct children and writes the total as its rectangle's
 * width, keeping the height.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/runtime/Object.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

float OwnPreferredWidth(const Object& child)
{
    if (const auto* wish = child.GetComponent<LayoutElement>(); wish != nullptr && wish->IsEnabled())
    {
        // A negative preferred width means none is given and falls through to the rectangle's
        // width; zero is a valid wish.
        if (wish->preferredWidth >= 0)
        {
            return wish->preferredWidth;
        }
    }
    const auto* rect = child.GetComponent<RectTransform>();
    return rect != nullptr ? rect->SizeDelta().x : 0;
}

} // namespace

float ContentSizeFitter::PreferredWidthOf(const Object& object)
{
    float width = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        const Object& child = object.Child(i);
        // Inactive children take no room: widths 100 and 50 beside an inactive 70 give 150, with
        // no spacing added between them.
        if (child.IsActiveSelf())
        {
            width += OwnPreferredWidth(child);
        }
    }
    return width;
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    if (horizontalFit != FitMode::PreferredSize)
    {
        return;
    }
    if (auto* rect = GetObject().GetComponent<RectTransform>())
    {
        rect->SetSizeDelta({ PreferredWidthOf(GetObject()), rect->SizeDelta().y });
    }
}

} // namespace engine
