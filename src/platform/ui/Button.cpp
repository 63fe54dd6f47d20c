/*
 * Pointer clicks and direct calls share one guarded path to the click list.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Press()
{
    if (IsActiveAndEnabled() && IsInteractable())
    {
        m_onClick.Invoke();
    }
}

void Button::OnPointerClick(const PointerEvent&)
{
    Press();
}

} // namespace engine
