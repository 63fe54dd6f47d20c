#pragma once

#include "core/Types.h"
#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sprite.h"
#include "platform/render/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <string>

// Small builders for the menu scenes' UI: each creates a child object with its rectangle and
// components, for a scene builder to configure further. Texts are left as layout placeholders:
// the label binders fill them from the interface texts.
namespace sceneui {

// The menus' colours.
namespace palette {
inline constexpr engine::Color kBackground { 0.93f, 0.96f, 1.0f, 1 };
inline constexpr engine::Color kCard { 1, 1, 1, 1 };
inline constexpr engine::Color kInk { 0.16f, 0.2f, 0.3f, 1 };
inline constexpr engine::Color kMutedInk { 0.5f, 0.55f, 0.62f, 1 };
inline constexpr engine::Color kPrimary { 1.0f, 0.55f, 0.15f, 1 };
inline constexpr engine::Color kSecondary { 0.85f, 0.92f, 1.0f, 1 };
inline constexpr engine::Color kLink { 0.15f, 0.4f, 0.85f, 1 };
inline constexpr engine::Color kAlert { 0.85f, 0.2f, 0.25f, 1 };
inline constexpr engine::Color kFieldFill { 0.95f, 0.96f, 0.98f, 1 };
inline constexpr engine::Color kDim { 0, 0, 0, 0.55f };
} // namespace palette

// Where a child sits in its parent: its centre `position` away from the parent's point at
// `anchor` (0..1 each way), `size` in canvas units.
struct Box
{
    engine::Vector2 anchor { 0.5f, 0.5f };
    engine::Vector2 position;
    engine::Vector2 size { 100, 100 };
};

// A child placed in `box`.
engine::Object& AddChild(engine::Object& parent, std::string name, const Box& box);
// A child stretched over its parent with an image of `color`.
engine::Image& AddFill(engine::Object& parent, std::string name, engine::Color color);
// A child in `box` with an image of `color`.
engine::Image& AddImage(engine::Object& parent, std::string name, const Box& box, engine::Color color);
// A child in `box` with a label; the text is a layout placeholder until a binder fills it.
engine::Label& AddText(engine::Object& parent, std::string name, const Box& box, int fontSize,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                       engine::Color color = palette::kInk);

// A button: an image of `fill` in `box`, with a centred label on the child "Label".
struct ButtonParts
{
    engine::Button* button { nullptr };
    engine::Label* label { nullptr };
};
ButtonParts AddButton(engine::Object& parent, std::string name, const Box& box, engine::Color fill,
                      engine::Color ink, int fontSize);
// Calls `action` on a click for as long as the target of `ref` lives.
template <class T, class Action> void OnClick(engine::Button& button, engine::Ref<T> ref, Action action)
{
    button.OnClick().AddPersistent([ref, action = std::move(action)] {
        if (T* target = ref.Get())
        {
            action(*target);
        }
    });
}

// A one-line input field in `box`: its text on the child "Text", a placeholder label on
// "Placeholder" for a binder to fill.
struct FieldParts
{
    engine::InputField* field { nullptr };
    engine::Label* placeholder { nullptr };
};
FieldParts AddInputField(engine::Object& parent, std::string name, const Box& box, engine::ContentType type,
                         int fontSize = 22);

// Flag pictures made in code: England's cross for English, Spain's bands, France's bands.
engine::Sprite FlagSprite(LanguageType language);
// A cross for the buttons that close a panel.
engine::Sprite CloseSprite();

} // namespace sceneui
