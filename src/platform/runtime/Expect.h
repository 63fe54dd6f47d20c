#pragma once

#include <string_view>

namespace engine {

// A caller's mistake that would read garbage or corrupt the tree (the value of a failed result, a
// child index past the end) stops the program at once with a line naming it, instead of going on
// wrong. Not for what the outside world does (files, network, input): those are results.
//
//   engine::Expect(index < m_children.size(), "Object::Child: index past the last child");
[[noreturn]] void Abort(std::string_view message);

inline void Expect(bool holds, std::string_view message)
{
    if (!holds)
    {
        Abort(message);
    }
}

} // namespace engine
