#pragma once

#include <string>

namespace engine::testing {

// Puts events into SDL's queue as the desktop would, for a window (on SDL's dummy video
// driver) to turn into input at its next poll. Positions are window coordinates, origin at
// the top left as SDL gives them; a finger's are 0..1 over the window.
namespace WindowEvents {
void MouseButton(bool down, int x, int y);
void MouseMotion(int x, int y);
// `keyName` as SDL names keys: "Space", "Return", "F1", "Escape", "Left".
void Key(bool down, const std::string& keyName);
void Text(const std::string& utf8);
void Finger(bool down, int fingerId, float x, float y);
void Quit();
} // namespace WindowEvents

} // namespace engine::testing
