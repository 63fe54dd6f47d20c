#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// The one kit every scene builder lays its screens out with: canvases, panels, labels, buttons,
// fields, boxes over a dimmed screen, and click bindings that outlive nothing they call. Units
// are those of a canvas scaled from a 1280 x 720 reference screen. A label of the panel menu is
// named by its text id in the language table (the menu fills labels by their object names); a
// label whose text the code sets carries "EmptyAtLaunch" in its name.
namespace UiBuilder {

// The app's colours, so screens look alike.
namespace Colors {
inline constexpr engine::Color kBackground { 0.98f, 0.95f, 0.88f, 1 };
inline constexpr engine::Color kPanel { 1, 1, 1, 0.94f };
inline constexpr engine::Color kAccent { 0.16f, 0.45f, 0.71f, 1 };
inline constexpr engine::Color kText { 0.18f, 0.16f, 0.2f, 1 };
inline constexpr engine::Color kButtonText { 1, 1, 1, 1 };
// The sign-in and menu screens.
inline constexpr engine::Color kAlert { 0.8f, 0.16f, 0.22f, 1 };
inline constexpr engine::Color kField { 0.94f, 0.95f, 0.97f, 1 };
inline constexpr engine::Color kMuted { 0.48f, 0.5f, 0.56f, 1 };
inline constexpr engine::Color kSecondary { 0.87f, 0.92f, 0.98f, 1 };
inline constexpr engine::Color kDim { 0, 0, 0, 0.55f };
inline constexpr engine::Color kSunny = engine::Color::Rgba8(255, 244, 214);
inline constexpr engine::Color kGo = engine::Color::Rgba8(76, 175, 80);
inline constexpr engine::Color kCalm = engine::Color::Rgba8(230, 234, 242);
inline constexpr engine::Color kOrange = engine::Color::Rgba8(255, 152, 0);
// The colour of each theme's buttons: sea blue, royal purple, jungle green.
inline constexpr std::array<engine::Color, 3> kThemeColors { engine::Color::Rgba8(33, 118, 204),
                                                             engine::Color::Rgba8(126, 76, 190),
                                                             engine::Color::Rgba8(56, 150, 72) };
// The panel road.
inline constexpr engine::Color kSky { 0.55f, 0.8f, 0.96f, 1 };
inline constexpr engine::Color kSea { 0.2f, 0.55f, 0.82f, 1 };
inline constexpr engine::Color kSand { 0.99f, 0.94f, 0.82f, 1 };
inline constexpr engine::Color kCard { 1, 1, 1, 1 };
inline constexpr engine::Color kPlay { 0.22f, 0.7f, 0.36f, 1 };
inline constexpr engine::Color kWarm { 0.98f, 0.6f, 0.2f, 1 };
inline constexpr engine::Color kInk { 0.2f, 0.16f, 0.2f, 1 };
inline constexpr engine::Color kSoft { 0.45f, 0.42f, 0.48f, 1 };
// The panel road's dialogs dim a little more than the menu's boxes.
inline constexpr engine::Color kShade { 0, 0, 0, 0.6f };
inline constexpr engine::Color kGold { 1, 0.77f, 0.15f, 1 };
} // namespace Colors

inline constexpr engine::Vector2 kCentre { 0.5f, 0.5f };
inline constexpr engine::Vector2 kTop { 0.5f, 1 };
inline constexpr engine::Vector2 kBottom { 0.5f, 0 };
inline constexpr engine::Vector2 kTopLeft { 0, 1 };
inline constexpr engine::Vector2 kTopRight { 1, 1 };

template <class T> engine::Ref<T> RefTo(T& component)
{
    return component.template SelfRef<T>();
}

// A callable that runs `action` on the target of `ref` (a member function or anything taking
// `T&` first) for as long as the target lives, and does nothing after. Arguments it is called
// with go on to `action`.
template <class T, class Action> auto Guarded(engine::Ref<T> ref, Action action)
{
    return [ref = std::move(ref), action = std::move(action)](auto&&... arguments) {
        if (T* target = ref.Get())
        {
            std::invoke(action, *target, std::forward<decltype(arguments)>(arguments)...);
        }
    };
}

// Runs `action` at each click.
void OnClick(engine::Button& button, std::function<void()> action);
// Runs `action` on the target of `ref` at each click, for as long as the target lives:
//   OnClick(button, RefTo(menu), &MainManager::Map_Back_btn);
template <class T, class Action> void OnClick(engine::Button& button, engine::Ref<T> ref, Action action)
{
    OnClick(button, std::function<void()>(Guarded(std::move(ref), std::move(action))));
}
// Shows or hides `target` at each click.
void ShowOnClick(engine::Button& button, engine::Ref<engine::Object> target, bool shown);

// A screen-space canvas scaled with the screen, with the pointer event system, under a root
// object of its own.
engine::Object& MakeCanvas(engine::Scene& scene, const std::string& name);
// A child that fills its parent, with a plain colour.
engine::Image& MakeBackground(engine::Object& parent, const std::string& name, engine::Color color);
// The object of such a child: a full-screen panel with a plain ground.
engine::Object& Screen(engine::Object& parent, const std::string& name, engine::Color ground);
// A coloured rectangle of `size` whose centre sits `position` from the parent's point at `anchor`.
engine::Image& MakePanel(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color);
// A picture keeping its aspect, placed as MakePanel places a rectangle.
engine::Image& Picture(engine::Object& parent, const std::string& name, const engine::Sprite& sprite,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A label filling a rectangle placed as MakePanel places one.
engine::Label& MakeLabel(engine::Object& parent, const std::string& name, const std::string& text,
                         engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, int fontSize,
                         engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// An empty label that takes no pointer, named `name` (a text id, or a name binders look up).
engine::Label& Text(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, int fontSize,
                    engine::Color color = Colors::kText, bool bold = false);

// A button with a coloured image and a centred label (the label is the button's first child).
engine::Button& MakeButton(engine::Object& parent, const std::string& name, const std::string& text,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color = Colors::kAccent);
// The label of a button made by MakeButton.
engine::Label& ButtonLabel(engine::Button& button);
// A button's parts, for binders.
struct ButtonParts
{
    engine::Button* button { nullptr };
    engine::Image* face { nullptr };
    engine::Label* label { nullptr };
};
// A button of `fill` with an empty centred label in `ink`.
ButtonParts StyledButton(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color fill, int fontSize,
                         engine::Color ink, bool bold);
// A button with a painted face and a bold centred label.
ButtonParts FaceButton(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size, engine::Color fill, int fontSize = 28,
                       engine::Color ink = Colors::kButtonText);
// A button of `fill` whose bold label is named by the text id `id` (or carries a text the code
// sets when `id` holds "EmptyAtLaunch").
engine::Button& Button(engine::Object& parent, const std::string& name, const std::string& id,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       engine::Color fill, int fontSize = 30, engine::Color ink = engine::Color::White());
// A square button showing a picture on a coloured ground.
engine::Button& IconButton(engine::Object& parent, const std::string& name, const engine::Sprite& icon,
                           engine::Vector2 anchor, engine::Vector2 position, float size, engine::Color fill);
// A cross of `size` in a card's top-right corner.
engine::Button& CloseButton(engine::Object& card, float size = 64);

// A one-line input field: a field-coloured rectangle placed as MakePanel places one, its text on
// the child "Text" and a placeholder label on "Placeholder" for a binder to fill.
struct FieldParts
{
    engine::InputField* field { nullptr };
    engine::Label* placeholder { nullptr };
};
FieldParts MakeInputField(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                          engine::Vector2 position, engine::Vector2 size, engine::ContentType type);
// A one-line field whose placeholder is named by the text id `placeholderId`.
engine::InputField& Field(engine::Object& parent, const std::string& name, const std::string& placeholderId,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          engine::ContentType type = engine::ContentType::Standard);
// Return in any of a form's fields presses its button, as a click would.
void SubmitWith(std::initializer_list<engine::InputField*> fields, engine::Button& button);

// A progress bar (not draggable): a track and a fill in `fill`.
engine::Slider& ProgressBar(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, engine::Color fill);

// A full-screen backdrop that swallows pointers, with a card of `cardColor` in the middle.
struct Box
{
    engine::Object* root { nullptr };
    engine::Object* card { nullptr };
};
Box Overlay(engine::Object& parent, const std::string& name, engine::Vector2 cardSize, engine::Color backdrop,
            engine::Color cardColor);
// The menu's box: a white card with a painted face over a dimmed screen.
Box MakeBox(engine::Object& parent, const std::string& name, engine::Vector2 cardSize,
            engine::Color backdrop = Colors::kDim);
// The panel road's dialog: a plain white card over a shaded screen; returns the card. The overlay
// is the card's parent and starts hidden.
engine::Object& Dialog(engine::Object& parent, const std::string& name, engine::Vector2 cardSize);

} // namespace UiBuilder
