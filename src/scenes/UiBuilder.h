#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>

// Small helpers that scene builders lay their screens out with. Units are those of a canvas
// scaled from a 1280 x 720 reference screen.
namespace UiBuilder {

// The app's colours, so screens look alike.
namespace Colors {
inline constexpr engine::Color kBackground { 0.98f, 0.95f, 0.88f, 1 };
inline constexpr engine::Color kPanel { 1, 1, 1, 0.94f };
inline constexpr engine::Color kAccent { 0.16f, 0.45f, 0.71f, 1 };
inline constexpr engine::Color kText { 0.18f, 0.16f, 0.2f, 1 };
inline constexpr engine::Color kButtonText { 1, 1, 1, 1 };
} // namespace Colors

// A screen-space canvas scaled with the screen, with the pointer event system, under a root
// object of its own.
engine::Object& MakeCanvas(engine::Scene& scene, const std::string& name);
// A child that fills its parent, with a plain colour.
engine::Image& MakeBackground(engine::Object& parent, const std::string& name, engine::Color color);
// A coloured rectangle of `size` whose centre sits `position` from the parent's point at `anchor`.
engine::Image& MakePanel(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color);
// A label filling a rectangle placed as MakePanel places one.
engine::Label& MakeLabel(engine::Object& parent, const std::string& name, const std::string& text,
                         engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, int fontSize,
                         engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button with a coloured image and a centred label (the label is the button's first child).
engine::Button& MakeButton(engine::Object& parent, const std::string& name, const std::string& text,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color = Colors::kAccent);
// The label of a button made by MakeButton.
engine::Label& ButtonLabel(engine::Button& button);

} // namespace UiBuilder
