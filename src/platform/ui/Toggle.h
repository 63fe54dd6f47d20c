#pragma once

#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

// An on/off control: a click flips it; its graphic (a check mark) is enabled while it is on.
//
//   toggle.SetGraphic(&checkMark);
//   toggle.SetIsOnWithoutNotify(prefs.GetInt("Sound", 1) == 1);   // the stored state, silently
//   toggle.OnValueChanged().AddPersistent([&](bool on) { (void)prefs.SetInt("Sound", on ? 1 : 0); });
class Toggle : public Selectable, public PointerClickHandler
{
public:
    bool IsOn() const { return m_isOn; }
    // Invokes the changed list when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // The graphic shown while on.
    void SetGraphic(Graphic* graphic);
    // Invoked with the new value when it changes.
    EventSink<bool>& OnValueChanged() { return m_onValueChanged; }

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Start() override { ShowGraphic(); }

private:
    void ShowGraphic();

    Ref<Graphic> m_graphic;
    Event<bool> m_onValueChanged { "Toggle.onValueChanged" };
    bool m_isOn { true };
};

} // namespace engine
