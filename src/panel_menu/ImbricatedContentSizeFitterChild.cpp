#include "panel_menu/ImbricatedContentSizeFitterChild.h"

#include "platform/runtime/Object.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

void ImbricatedContentSizeFitterChild::Update()
{
    // The element's own wish must not count while it measures its content.
    if (auto* wish = GetComponent<engine::LayoutElement>())
    {
        wish->SetEnabled(false);
    }
    if (auto* fitter = GetComponent<engine::ContentSizeFitter>())
    {
        fitter->SetEnabled(false);
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        fitter->SetEnabled(true);
    }
}

void ImbricatedContentSizeFitterChild::LateUpdate()
{
    auto* wish = GetComponent<engine::LayoutElement>();
    const auto* rect = GetComponent<engine::RectTransform>();
    if (wish == nullptr || rect == nullptr)
    {
        return;
    }
    wish->preferredWidth = rect->SizeDelta().x;
    // Switched on again: a disabled wish would never reach the parent.
    wish->SetEnabled(true);
}
