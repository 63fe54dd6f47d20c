/*
 * Keeps hover and press flags from pointer events and derives the state from them when asked, so
 * there is no stored state to keep in step. The late update pushes that state's colour to the
 * target graphic, so a changed flag, colour or canvas group needs no extra call to show.
 */
#include "platform/ui/Selectable.h"

#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const
{
    return m_interactable && CanvasGroup::AllowsInteraction(GetObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    m_targetGraphic = graphic != nullptr ? graphic->SelfRef<Graphic>() : Ref<Graphic>();
}

void Selectable::Awake()
{
    if (m_targetGraphic.IsEmpty())
    {
        if (Graphic* graphic = GetComponent<Graphic>())
        {
            SetTargetGraphic(graphic);
        }
    }
}

Selectable::State Selectable::CurrentState() const
{
    // Disabled outranks both flags, and pressed outranks hovered, since a pressed control is
    // normally hovered too.
    if (!IsInteractable())
    {
        return State::Disabled;
    }
    if (m_pressed)
    {
        return State::Pressed;
    }
    return m_hovered ? State::Highlighted : State::Normal;
}

void Selectable::ApplyTint()
{
    Graphic* graphic = m_targetGraphic.Get();
    if (graphic == nullptr)
    {
        return;
    }
    switch (CurrentState())
    {
    case State::Normal:
        graphic->SetTint(m_colors.normal);
        break;
    case State::Highlighted:
        graphic->SetTint(m_colors.highlighted);
        break;
    case State::Pressed:
        graphic->SetTint(m_colors.pressed);
        break;
    case State::Disabled:
        graphic->SetTint(m_colors.disabled);
        break;
    }
}

void Selectable::OnDisable()
{
    // Cleared before tinting, so the last tint is normal or disabled and not a leftover highlight.
    m_hovered = false;
    m_pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent&)
{
    m_hovered = true;
}

void Selectable::OnPointerExit(const PointerEvent&)
{
    m_hovered = false;
}

void Selectable::OnPointerDown(const PointerEvent&)
{
    if (IsInteractable())
    {
        m_pressed = true;
    }
}

// Unlike the press, the release is not gated: a control made non-interactable while held must
// still drop its flag.
void Selectable::OnPointerUp(const PointerEvent&)
{
    m_pressed = false;
}

} // namespace engine
