#pragma once

#include "platform/runtime/Input.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace engine::testing {

// Input events queued by a test; each frame's input phase takes the events queued for it.
//
//   input.Queue({ .kind = InputEvent::Kind::KeyDown, .key = Key::Escape });  // next frame
class ScriptedInput : public InputSource
{
public:
    // The event arrives in the next frame's input phase, after those queued before it.
    void Queue(InputEvent event) { Queue(0, std::move(event)); }
    // The event arrives `framesFromNow` frames after the next one.
    void Queue(int framesFromNow, InputEvent event);
    // A press and release of a key spread over two frames, starting with the next one.
    void TapKey(Key key);
    void Poll(std::vector<InputEvent>& events) override;
    bool IsEmpty() const { return m_queue.empty(); }

private:
    struct Timed
    {
        uint64_t poll { 0 };
        InputEvent event;
    };
    std::deque<Timed> m_queue;
    uint64_t m_polls { 0 };
};

} // namespace engine::testing
