#pragma once

#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

// A selectable whose click (press and release over it) invokes its click list, unless it is
// not interactable.
//
//   button.OnClick().AddPersistent([&] { manager.StartLessonButtonClick(); });
class Button : public Selectable, public PointerClickHandler
{
public:
    // The click list as subscribers see it: scene layouts add persistent handlers, code adds
    // removable ones; only a click or Press fires it.
    EventSink<>& OnClick() { return m_onClick; }
    // Clicks the button as a pointer would (nothing when not interactable or inactive).
    void Press();

    void OnPointerClick(const PointerEvent& event) override;

private:
    Event<> m_onClick { "Button.onClick" };
};

} // namespace engine
