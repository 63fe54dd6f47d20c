#pragma once

#include "platform/runtime/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text in one style, or a line break.
struct TextRun
{
    std::string text;
    bool bold { false };
    bool italic { false };
    // Overrides the label's colour.
    std::optional<Color> color;
    // Overrides the label's font size (in the label's units); 0 keeps it.
    int size { 0 };
    // A hard line break; `text` is empty.
    bool lineBreak { false };
    bool operator==(const TextRun&) const = default;
};

// Splits a label's text into runs. With `rich`, these tags are read: <b>, <i>,
// <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (red, green, blue, white, black, yellow,
// orange, grey), <size=N>, their closing tags, and <br>; tags nest. A tag that is not one of
// these, a closing tag with nothing of its kind open, or a malformed value is shown as text.
// "\n" breaks the line in both modes. Adjacent runs of the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich);

} // namespace engine
