#pragma once

#include "core/Types.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"

#include <vector>

// The classic menu's pictures, authored as vector art and painted once per process: the six
// profile characters, the three theme cards, the lock and the tick of the lesson maps, flags, the
// faces of buttons and boxes.
namespace MenuPictures {

inline constexpr int kCharacterCount = 6;

// Mermaid, Pirate Baby, King, Monkey, Princess, Pirate Dad: the order of the profiles' picture
// index, the same in every screen's list.
const std::vector<engine::Sprite>& Characters();
// The card of a theme: the ship at sea, the castle, the lion in the jungle.
const engine::Sprite& ThemeCard(Theme theme);
// A padlock, over a locked lesson.
const engine::Sprite& Lock();
// A green disc with a white tick, on a completed lesson.
const engine::Sprite& Tick();
// A child's stereo viewer with stars around it, on the sister-app panel (its lessons are in VR).
const engine::Sprite& SisterApp();
// A pencil, on the button that edits a profile.
const engine::Sprite& EditIcon();
// A bin, on the button that deletes a profile.
const engine::Sprite& RemoveIcon();
// A round-cornered face for a button or card of `size` (canvas units) and colour, with a darker
// lower edge so that it reads as something to press.
engine::Sprite ButtonFace(engine::Vector2 size, engine::Color fill);
// Flags: England's cross for English, Spain's bands, France's bands. The texture is named
// "flag-en", "flag-es" or "flag-fr".
const engine::Sprite& Flag(LanguageType language);
// A cross in `ink` for the buttons that close a panel.
engine::Sprite Close(engine::Color ink);

} // namespace MenuPictures
