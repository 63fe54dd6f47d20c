#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <functional>
#include <string>

// What the panel menu's scenes are laid out with, over UiBuilder's helpers. Every label is named
// by its text id in the language table (the menu fills labels by their object names); a label
// whose text the code sets carries "EmptyAtLaunch" in its name.
namespace PanelWidgets {

// The panel road's colours.
namespace Colors {
inline constexpr engine::Color kSky { 0.55f, 0.8f, 0.96f, 1 };
inline constexpr engine::Color kSea { 0.2f, 0.55f, 0.82f, 1 };
inline constexpr engine::Color kSand { 0.99f, 0.94f, 0.82f, 1 };
inline constexpr engine::Color kCard { 1, 1, 1, 1 };
inline constexpr engine::Color kPlay { 0.22f, 0.7f, 0.36f, 1 };
inline constexpr engine::Color kWarm { 0.98f, 0.6f, 0.2f, 1 };
inline constexpr engine::Color kInk { 0.2f, 0.16f, 0.2f, 1 };
inline constexpr engine::Color kSoft { 0.45f, 0.42f, 0.48f, 1 };
inline constexpr engine::Color kDim { 0, 0, 0, 0.6f };
inline constexpr engine::Color kGold { 1, 0.77f, 0.15f, 1 };
} // namespace Colors

inline constexpr engine::Vector2 kCentre { 0.5f, 0.5f };
inline constexpr engine::Vector2 kTop { 0.5f, 1 };
inline constexpr engine::Vector2 kBottom { 0.5f, 0 };
inline constexpr engine::Vector2 kTopLeft { 0, 1 };
inline constexpr engine::Vector2 kTopRight { 1, 1 };

// A label named by its text id (empty until the table fills it).
engine::Label& Text(engine::Object& parent, const std::string& id, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, int fontSize,
                    engine::Color color = Colors::kInk, bool bold = false);
// A rounded-looking button: a coloured rectangle, its label named by the text id `id` (or
// carrying `fixedText` when `id` holds "EmptyAtLaunch").
engine::Button& Button(engine::Object& parent, const std::string& name, const std::string& id,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       engine::Color fill, int fontSize = 30, engine::Color ink = engine::Color::White());
// A square button showing a picture on a coloured ground.
engine::Button& IconButton(engine::Object& parent, const std::string& name, const engine::Sprite& icon,
                           engine::Vector2 anchor, engine::Vector2 position, float size, engine::Color fill);
// A picture keeping its aspect.
engine::Image& Picture(engine::Object& parent, const std::string& name, const engine::Sprite& sprite,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A one-line field whose placeholder is named by the text id `placeholderId`.
engine::InputField& Field(engine::Object& parent, const std::string& name, const std::string& placeholderId,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          engine::ContentType type = engine::ContentType::Standard);
// A progress bar (not draggable): a track and a fill in `fill`.
engine::Slider& ProgressBar(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, engine::Color fill);
// A full-screen panel with a plain ground.
engine::Object& Screen(engine::Object& parent, const std::string& name, engine::Color ground);
// A dimmed overlay with a white card in its middle; returns the card. The overlay is the card's
// parent and starts hidden.
engine::Object& Dialog(engine::Object& parent, const std::string& name, engine::Vector2 cardSize);
// Runs `action` at each click.
void OnClick(engine::Button& button, std::function<void()> action);
// Shows or hides `target` at each click.
void ShowOnClick(engine::Button& button, engine::Ref<engine::Object> target, bool shown);

} // namespace PanelWidgets
