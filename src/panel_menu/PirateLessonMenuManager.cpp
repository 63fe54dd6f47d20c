/*
 * Ends a drag by logging the positions of the page toggles that are on; nothing happens while
 * pagination is unset.
 */
#include "panel_menu/PirateLessonMenuManager.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Toggle.h"

#include <string>

void PirateLessonMenuManager::OnEndDrag(const engine::PointerEvent&)
{
    const engine::Object* pages = pagination.Get();
    if (pages == nullptr)
    {
        return;
    }
    // Inactive toggles are included, so the index counts hidden pages too.
    const auto toggles = pages->GetComponentsInChildren<engine::Toggle>(engine::FindInactive::Include);
    for (size_t i = 0; i < toggles.size(); ++i)
    {
        if (toggles[i]->IsOn())
        {
            engine::Log::Info(std::to_string(i));
        }
    }
}
