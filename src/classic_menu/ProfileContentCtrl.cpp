#include "classic_menu/ProfileContentCtrl.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

void ProfileContentCtrl::Start()
{
    const engine::Object* parent = GetObject().Parent();
    const engine::Object* area = parent != nullptr ? parent->Parent() : nullptr;
    if (area != nullptr)
    {
        const engine::Vector2 screen { static_cast<float>(GetRuntime().GetScreen().Width()),
                                       static_cast<float>(GetRuntime().GetScreen().Height()) };
        const float h = engine::ResolveUiSpace(*area, screen).rect.height;
        if (auto* grid = GetComponent<engine::GridLayout>())
        {
            grid->SetCellSize({ (h - 100) * 9 / 11, h - 100 });
        }
    }
    CheckPivotVal();
}

void ProfileContentCtrl::CheckPivotVal()
{
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr)
    {
        return;
    }
    // The anchors follow the pivot, so that the short row sits in the middle of the list area and
    // the long one starts at its top-left corner.
    if (GetObject().ChildCount() < 3)
    {
        rect->SetPivot({ 0.5f, 0.5f });
        rect->SetAnchors({ 0.5f, 0.5f }, { 0.5f, 0.5f });
    }
    else
    {
        rect->SetPivot({ 0, 1 });
        rect->SetAnchors({ 0, 1 }, { 0, 1 });
    }
    rect->SetAnchoredPosition({ 0, 0 });
}
