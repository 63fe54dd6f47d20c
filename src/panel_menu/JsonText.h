#pragma once

#include <optional>
#include <string>
#include <string_view>

// The progress records write their JSON by concatenation, with a spacing that stored profiles
// already carry; these helpers keep the pieces that are not plain literals in one place.
namespace JsonText {

// `text` as a JSON string: quotes around it, a double quote or backslash escaped, and control
// characters escaped too (a raw line break in a child's name would make the whole profile
// unreadable when it is read back). An absent text is written as "".
void AppendString(std::string& out, std::string_view text);
void AppendOptionalString(std::string& out, const std::optional<std::string>& text);
void AppendInt(std::string& out, int value);
inline void AppendBool(std::string& out, bool value)
{
    out += value ? "true" : "false";
}

// Each item's own JSON (item->AppendJson(out)), joined by ",".
template <class List> void AppendJoined(std::string& out, const List& items)
{
    bool first = true;
    for (const auto& item : items)
    {
        if (!first)
        {
            out += ',';
        }
        first = false;
        item->AppendJson(out);
    }
}

} // namespace JsonText
