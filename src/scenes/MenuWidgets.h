#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/UiBuilder.h"

#include <array>
#include <string>

// What the main menu's screens are laid out with besides UiBuilder: painted buttons, boxes over
// a dimmed screen, the menu's colours.
namespace MenuWidgets {

inline constexpr engine::Vector2 kCentre { 0.5f, 0.5f };
inline constexpr engine::Vector2 kTop { 0.5f, 1 };
inline constexpr engine::Vector2 kBottom { 0.5f, 0 };

inline constexpr engine::Color kDim { 0, 0, 0, 0.55f };
inline constexpr engine::Color kSunny = engine::Color::Rgba8(255, 244, 214);
inline constexpr engine::Color kGo = engine::Color::Rgba8(76, 175, 80);
inline constexpr engine::Color kCalm = engine::Color::Rgba8(230, 234, 242);
inline constexpr engine::Color kOrange = engine::Color::Rgba8(255, 152, 0);
inline constexpr engine::Color kAlert = engine::Color::Rgba8(204, 41, 56);
// The colour of each theme's buttons: sea blue, royal purple, jungle green.
inline constexpr std::array<engine::Color, 3> kThemeColors { engine::Color::Rgba8(33, 118, 204),
                                                             engine::Color::Rgba8(126, 76, 190),
                                                             engine::Color::Rgba8(56, 150, 72) };

template <class T> engine::Ref<T> RefTo(T& component)
{
    return component.template SelfRef<T>();
}

// An empty label that takes no pointer; binders fill it.
engine::Label& Text(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, int fontSize,
                    engine::Color color = UiBuilder::Colors::kText);

// A button with a painted face and a bold centred label.
struct ButtonParts
{
    engine::Button* button { nullptr };
    engine::Image* face { nullptr };
    engine::Label* label { nullptr };
};
ButtonParts FaceButton(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size, engine::Color fill, int fontSize = 28,
                       engine::Color ink = UiBuilder::Colors::kButtonText);

// Shows or hides `target` at each click.
void ShowOnClick(engine::Button& button, engine::Object& target, bool shown);

// A full-screen backdrop that swallows pointers, with a white card in the middle.
struct Box
{
    engine::Object* root { nullptr };
    engine::Object* card { nullptr };
};
Box MakeBox(engine::Object& parent, const std::string& name, engine::Vector2 cardSize,
            engine::Color backdrop = kDim);

// A cross in the card's top-right corner.
engine::Button& CloseButton(engine::Object& card);

} // namespace MenuWidgets
