/*
 * Holds a number in a range and mirrors it in the anchors of the fill and the handle. Pointer
 * positions become values in SetFromPointer and go through SetValue, which constrains, updates the
 * anchors and then notifies. Range and rounding changes take the same path, so listeners hear of a
 * value that they force to change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float value) const
{
    // The limits may be given in reverse, and std::clamp needs a low that is not above the high.
    float low = std::min(m_min, m_max);
    float high = std::max(m_min, m_max);
    value = std::clamp(value, low, high);
    return m_wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value)
{
    float previous = m_value;
    SetValueWithoutNotify(value);
    // Compared after constraining: setting 12 on a 0 to 10 slider already at 10 notifies nobody.
    if (m_value != previous)
    {
        m_onValueChanged.Invoke(m_value);
    }
}

void Slider::SetValueWithoutNotify(float value)
{
    m_value = Constrain(value);
    UpdateVisuals();
}

void Slider::SetRange(float minValue, float maxValue)
{
    m_min = minValue;
    m_max = maxValue;
    SetValue(m_value);
}

void Slider::SetWholeNumbers(bool whole)
{
    m_wholeNumbers = whole;
    SetValue(m_value);
}

float Slider::NormalizedValue() const
{
    return m_max == m_min ? 0 : (m_value - m_min) / (m_max - m_min);
}

void Slider::SetFillRect(RectTransform* fill)
{
    m_fill = fill != nullptr ? fill->SelfRef<RectTransform>() : Ref<RectTransform>();
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    m_handle = handle != nullptr ? handle->SelfRef<RectTransform>() : Ref<RectTransform>();
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    float t = NormalizedValue();
    if (RectTransform* fill = m_fill.Get())
    {
        fill->SetAnchors({ 0, fill->AnchorMin().y }, { t, fill->AnchorMax().y });
    }
    if (RectTransform* handle = m_handle.Get())
    {
        handle->SetAnchors({ t, handle->AnchorMin().y }, { t, handle->AnchorMax().y });
    }
}

void Slider::SetFromPointer(Vector2 position)
{
    const RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr || !IsInteractable())
    {
        return;
    }
    Rect rect = own->ScreenRect();
    if (rect.width <= 0)
    {
        return;
    }
    // For a rectangle at x 100 and 200 wide, a pointer at 150 gives t 0.25, which is 2.5 in a 0 to
    // 10 range, or 3 with whole numbers.
    float t = std::clamp((position.x - rect.x) / rect.width, 0.0f, 1.0f);
    SetValue(m_min + (m_max - m_min) * t);
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event)
{
    SetFromPointer(event.position);
}

} // namespace engine
