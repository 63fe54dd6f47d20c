#pragma once

#include "platform/runtime/Component.h"

namespace engine {

// Settings for a whole UI subtree: its opacity multiplies the graphics' alpha; with
// interactable off its selectables take no input; with blocksRaycasts off pointers pass
// through its graphics to whatever lies below. Nested groups combine (alpha multiplies, a
// false wins) unless a group ignores its parents.
//
//   auto& group = panel.AddComponent<engine::CanvasGroup>();
//   group.SetAlpha(0.5f);                            // the whole panel half faded
//   group.SetInteractable(false);                    // and its buttons asleep
class CanvasGroup : public Component
{
public:
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool IgnoresParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    // Whether the groups from `object` up allow interaction (disabled groups do not count).
    static bool AllowsInteraction(const Object& object);

private:
    float m_alpha { 1 };
    bool m_interactable { true };
    bool m_blocksRaycasts { true };
    bool m_ignoreParentGroups { false };
};

} // namespace engine
