#pragma once

#include "platform/media/AudioClip.h"
#include "platform/media/Sprite.h"

#include <memory>

// The VR lessons' own pictures and sound, painted once per process: shapes that tint well (white
// on clear), so one picture serves every colour of button.
namespace VRPictures {
// A filled disc: button faces, the reticle, the arrow badges.
const engine::Sprite& Disc();
// A ring: the gaze ring and the dwell fill of buttons (a radial fill of it).
const engine::Sprite& Ring();
// A bold arrow pointing right (or left).
const engine::Sprite& Arrow(bool left);
// A triangle pointing right: start.
const engine::Sprite& Play();
// A viewer's outline: the switch between viewer and normal mode.
const engine::Sprite& Viewer();
// How to look around at a window, in colour and without words: a hand dragging left and right
// under a curved arrow, beside the four arrow keys. Twice as wide as tall.
const engine::Sprite& TurnHint();
// A short rising chime, played as a step appears.
std::shared_ptr<const engine::AudioClip> SparkleSound();
} // namespace VRPictures
