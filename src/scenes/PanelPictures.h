#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"

#include <vector>

// The panel menu's pictures, painted in code from simple shapes (anti-aliased), once per process:
// the six avatars, the theme pictures, stars, locks and trophies.
namespace PanelPictures {

// In picture order: Mermaid, pirate baby, King, Monkey, Princess, pirate dad.
const std::vector<engine::Sprite>& Avatars();
// The background colour of each avatar, in picture order.
const std::vector<engine::Color>& AvatarColours();
// Three pictures per theme: Pirate (ship, treasure chest, parrot), Kingdom (castle, crown,
// shield), Animal (lion, paw, butterfly). Theme 0 Pirate, 1 Kingdom, 2 Animal.
const std::vector<engine::Sprite>& ThemeIcons(int theme);
// A gold star, and its empty outline for a gauge's background.
const engine::Sprite& Star();
const engine::Sprite& EmptyStar();
const engine::Sprite& Lock();
// In trophy order (0 Pirate, 1 Kingdom, 2 Animal, 3 first lesson, 4 ten lessons, 5 all lessons).
const std::vector<engine::Sprite>& Trophies();
// A grey trophy for one not won yet.
const engine::Sprite& TrophyToWin();
// A pencil (rename), a bin (remove), a left arrow (back), a right arrow, a door (sign out).
const engine::Sprite& Pencil();
const engine::Sprite& Bin();
const engine::Sprite& ArrowLeft();
const engine::Sprite& ArrowRight();
const engine::Sprite& Door();
// A round spinner arc for the loading overlay.
const engine::Sprite& Spinner();

} // namespace PanelPictures
