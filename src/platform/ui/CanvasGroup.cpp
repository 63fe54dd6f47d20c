/*
 * Decides whether an object may take input by walking from it up to the root until a group settles
 * the question.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/Object.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const Object& object)
{
    for (const Object* at = &object; at != nullptr; at = at->Parent())
    {
        for (const auto& component : at->Components())
        {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group == nullptr || !group->IsEnabled())
            {
                continue;
            }
            // Tested before the ignore flag, so a group that is itself not interactable refuses
            // even when it ignores its parents.
            if (!group->IsInteractable())
            {
                return false;
            }
            if (group->IgnoresParentGroups())
            {
                return true;
            }
        }
    }
    return true;
}

} // namespace engine
