#pragma once

#include <string>
#include <vector>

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

// Writes down, while it lives, every event that enters SDL's queue, as one line each:
// "mouse down left 20 700", "mouse up right 20 700", "motion 25 690", "wheel -3", "key down Right
// shift", "key up Left Shift", "key repeat Right", "text hello".
class Recorder
{
public:
    Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder();
    const std::vector<std::string>& Lines() const { return m_lines; }
    size_t Count(const std::string& prefix) const;

private:
    static int Watch(void* self, void* event);
    std::vector<std::string> m_lines;
};
} // namespace WindowEvents

} // namespace engine::testing
