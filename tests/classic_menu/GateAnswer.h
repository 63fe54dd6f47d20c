#pragma once

#include "classic_menu/ParentalGate.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <stdexcept>
#include <string>

namespace gatetest {

// The answer button a grown-up presses: the one whose number reads as the sum asked. Throws when
// no gate is shown or no button shows the sum, so a test that expected the gate fails there.
inline engine::Button& RightAnswer(engine::Runtime& runtime, bool right = true)
{
    auto* gate = runtime.FindFirstObjectOfType<ParentalGate>(engine::FindInactive::Include);
    if (gate == nullptr || gate->_gate_panel.Get() == nullptr || !gate->_gate_panel->IsActiveInHierarchy())
    {
        throw std::logic_error("no parental gate is shown");
    }
    const std::string sum = std::to_string(gate->Sum());
    for (const auto& choice : gate->_gate_choices)
    {
        engine::Label* label = choice.Get();
        if (label == nullptr || (label->Text() == sum) != right)
        {
            continue;
        }
        if (auto* button = label->GetObject().GetComponentInParent<engine::Button>())
        {
            return *button;
        }
    }
    throw std::logic_error("no answer button reads " + std::string(right ? "" : "other than ") + sum);
}

} // namespace gatetest
