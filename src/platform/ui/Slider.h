#pragma once

#include "platform/runtime/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

// A value between a minimum and a maximum, set from left to right by pressing or dragging over
// the slider's rectangle. The fill rectangle's right anchor and the handle's anchors follow the
// value.
//
//   slider.SetRange(0, 10);
//   slider.SetWholeNumbers(true);
//   slider.SetValueWithoutNotify(prefs.GetInt("Speed", 5));      // the stored value, silently
//   slider.OnValueChanged().AddPersistent([&](float value) { (void)prefs.SetInt("Speed", int(value)); });
class Slider : public Selectable, public DragHandler
{
public:
    float Value() const { return m_value; }
    // Clamped (and rounded with whole numbers); invokes the changed list when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    // Keeps the value inside the new range.
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);
    // 0..1 between the minimum and the maximum.
    float NormalizedValue() const;
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    // Invoked with the new value when it changes.
    EventSink<float>& OnValueChanged() { return m_onValueChanged; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    float Constrain(float value) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 position);

    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
    Event<float> m_onValueChanged { "Slider.onValueChanged" };
    float m_min { 0 };
    float m_max { 1 };
    float m_value { 0 };
    bool m_wholeNumbers { false };
};

} // namespace engine
