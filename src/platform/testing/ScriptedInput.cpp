/*
 * Holds events sorted by the number of the poll they are due at; Poll hands over the due ones from
 * the front, then advances the counter.
 */
#include "platform/testing/ScriptedInput.h"

#include <algorithm>

namespace engine::testing {

void ScriptedInput::Queue(int framesFromNow, InputEvent event)
{
    // Negative delays count as 0. With m_polls at 5, a delay of 0 is due at the coming poll and 2
    // at poll number 7.
    uint64_t poll = m_polls + static_cast<uint64_t>(std::max(0, framesFromNow));
    // Stable: events for the same frame keep the order they were queued in.
    auto at = std::upper_bound(m_queue.begin(), m_queue.end(), poll,
                               [](uint64_t value, const Timed& timed) { return value < timed.poll; });
    m_queue.insert(at, Timed { poll, std::move(event) });
}

void ScriptedInput::TapKey(Key key)
{
    Queue(0, InputEvent { .kind = InputEvent::Kind::KeyDown, .key = key });
    Queue(1, InputEvent { .kind = InputEvent::Kind::KeyUp, .key = key });
}

void ScriptedInput::Poll(std::vector<InputEvent>& events)
{
    while (!m_queue.empty() && m_queue.front().poll <= m_polls)
    {
        events.push_back(std::move(m_queue.front().event));
        m_queue.pop_front();
    }
    ++m_polls;
}

} // namespace engine::testing
