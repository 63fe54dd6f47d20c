#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

// What the login screen does to the objects its layout handed it. A reference the layout left
// empty, or whose object is gone, is passed over: showing, hiding or emptying it has nothing to
// act on.

// Shows or hides the object.
inline void SetShown(const engine::Ref<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get())
    {
        target->SetActive(shown);
    }
}

// Empties the field (its changed list runs).
inline void EmptyField(const engine::Ref<engine::InputField>& field)
{
    if (engine::InputField* target = field.Get())
    {
        target->SetText("");
    }
}

inline void EmptyLabel(const engine::Ref<engine::Label>& label)
{
    if (engine::Label* target = label.Get())
    {
        target->SetText("");
    }
}
