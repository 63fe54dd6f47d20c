/*
 * Flips a flag on click and enables the graphic to match; the graphic is updated before listeners
 * are invoked, and SetIsOn with the current value does neither.
 */
#include "platform/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on)
{
    if (on == m_isOn)
    {
        return;
    }
    SetIsOnWithoutNotify(on);
    m_onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_graphic = graphic != nullptr ? graphic->SelfRef<Graphic>() : Ref<Graphic>();
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* graphic = m_graphic.Get())
    {
        graphic->SetEnabled(m_isOn);
    }
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    if (IsActiveAndEnabled() && IsInteractable())
    {
        SetIsOn(!m_isOn);
    }
}

} // namespace engine
