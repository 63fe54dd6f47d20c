#pragma once

#include "core/Types.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <initializer_list>
#include <string>

// What the login scene needs beyond UiBuilder's helpers: input fields, painted pictures and
// click bindings that outlive nothing they call.
namespace LoginWidgets {

// Colours of the sign-in screens besides UiBuilder::Colors.
namespace Colors {
inline constexpr engine::Color kAlert { 0.8f, 0.16f, 0.22f, 1 };
inline constexpr engine::Color kField { 0.94f, 0.95f, 0.97f, 1 };
inline constexpr engine::Color kMuted { 0.48f, 0.5f, 0.56f, 1 };
inline constexpr engine::Color kSecondary { 0.87f, 0.92f, 0.98f, 1 };
inline constexpr engine::Color kDim { 0, 0, 0, 0.55f };
} // namespace Colors

// A one-line input field: a field-coloured rectangle placed as UiBuilder::MakePanel places one,
// its text on the child "Text" and a placeholder label on "Placeholder" for a binder to fill.
struct Field
{
    engine::InputField* field { nullptr };
    engine::Label* placeholder { nullptr };
};
Field MakeInputField(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size, engine::ContentType type);
// Return in any of a form's fields presses its button, as a click would.
void SubmitWith(std::initializer_list<engine::InputField*> fields, engine::Button& button);

// Runs `action` on the target of `ref` at each click, for as long as the target lives.
template <class T, class Action> void OnClick(engine::Button& button, engine::Ref<T> ref, Action action)
{
    button.OnClick().AddPersistent([ref, action = std::move(action)] {
        if (T* target = ref.Get())
        {
            action(*target);
        }
    });
}

// Flags painted in code: England's cross for English, Spain's bands, France's bands. The texture
// is named "flag-en", "flag-es" or "flag-fr".
engine::Sprite FlagSprite(LanguageType language);
// A cross for the buttons that close a panel.
engine::Sprite CloseSprite();

} // namespace LoginWidgets
