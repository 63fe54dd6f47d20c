/*
 * Appends JSON pieces to the end of a string the caller owns, so nested records can build one text
 * in one buffer.
 */
#include "panel_menu/JsonText.h"

#include <charconv>

namespace JsonText {

void AppendString(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text)
    {
        // Made unsigned before the comparison: where char is signed, a UTF-8 byte such as 0xC3
        // would be negative and be taken for a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (byte < 0x20)
        {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
        else
        {
            out += c;
        }
    }
    out += '"';
}

void AppendOptionalString(std::string& out, const std::optional<std::string>& text)
{
    AppendString(out, text ? std::string_view(*text) : std::string_view());
}

void AppendInt(std::string& out, int value)
{
    char digits[16];
    // An int of 32 bits needs at most 11 characters, as in -2147483648, so the buffer suffices and
    // the conversion cannot fail.
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

} // namespace JsonText
