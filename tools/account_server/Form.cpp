/*
 * Decodes URL-encoded form bodies and checks them against the fields a request must have.
 * ParseForm splits the raw body at '&' and '=' before Unescape decodes each half, so an escaped
 * separator stays part of its text. ExpectFields then turns the ordered fields into plain values
 * by position, and ParseInt32 reads a single value as a number. Faults come back as failed results
 * or an empty optional.
 */
#include "account_server/Form.h"

#include "platform/storage/FileText.h"

#include <algorithm>
#include <charconv>

namespace account_server {

namespace {

using Parsed = engine::Result<Form>;
using Values = engine::Result<std::vector<std::string>>;

std::optional<int> HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form: 'F' becomes 'f',
    // which gives 15.
    const char lower = static_cast<char>(c | 0x20);
    if (lower >= 'a' && lower <= 'f')
    {
        return lower - 'a' + 10;
    }
    return std::nullopt;
}

// Decodes one name or value, not a whole body. "%41" gives 4 * 16 + 1 = 65, the letter A; a
// literal plus has to arrive as "%2B".
engine::Result<std::string> Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
        {
            out += ' ';
            continue;
        }
        if (c != '%')
        {
            out += c;
            continue;
        }
        // The bounds are checked per digit, so a text ending in "%" or "%4" fails without a read
        // past its end.
        const auto high = i + 1 < text.size() ? HexValue(text[i + 1]) : std::nullopt;
        const auto low = i + 2 < text.size() ? HexValue(text[i + 2]) : std::nullopt;
        if (!high || !low)
        {
            return engine::Result<std::string>::Fail("a '%' is not followed by two hex digits");
        }
        out += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    // Checked on the decoded text, because "%00" becomes a NUL only there and one UTF-8 character
    // may be spread over several escapes, as in "%C3%A9".
    if (out.find('\0') != std::string::npos || !engine::IsValidUtf8(out))
    {
        return engine::Result<std::string>::Fail("a field is not UTF-8 text");
    }
    return engine::Result<std::string>::Ok(std::move(out));
}

} // namespace

Parsed ParseForm(std::string_view body)
{
    Form form;
    if (body.empty())
    {
        return Parsed::Ok(std::move(form));
    }
    std::size_t start = 0;
    // "<=" lets a trailing '&' produce one more, empty part, which is refused: in "a=1&" start
    // becomes 4, the size. Without it, "a=1" moves start to 4, past its size of 3, and the loop
    // ends.
    while (start <= body.size())
    {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        // Only the first '=' separates, so "a=b=c" has the value "b=c", and "a=" has an empty one.
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0)
        {
            return Parsed::Fail("the form holds a part that is not name=value");
        }
        auto name = Unescape(pair.substr(0, equals));
        auto value = Unescape(pair.substr(equals + 1));
        if (!name || !value)
        {
            return Parsed::Fail(!name ? name.Error() : value.Error());
        }
        form.push_back(FormField { std::move(name).Value(), std::move(value).Value() });
        start = end + 1;
    }
    return Parsed::Ok(std::move(form));
}

// Checks in the order unknown or repeated, missing, misplaced, so the message names the most basic
// fault. `names` must hold no duplicates, as the last loop relies on both lists then having the
// same length.
Values ExpectFields(const Form& form, std::span<const std::string_view> names)
{
    for (std::size_t i = 0; i < form.size(); ++i)
    {
        const std::string& name = form[i].name;
        if (std::find(names.begin(), names.end(), name) == names.end())
        {
            return Values::Fail("unknown field '" + name + "'");
        }
        for (std::size_t j = 0; j < i; ++j)
        {
            if (form[j].name == name)
            {
                return Values::Fail("field '" + name + "' is repeated");
            }
        }
    }
    // Only known names, each at most once: a shorter form lacks one, an equal one may misorder.
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const auto present = [&](const FormField& field) { return field.name == names[i]; };
        if (std::none_of(form.begin(), form.end(), present))
        {
            return Values::Fail("missing field '" + std::string(names[i]) + "'");
        }
    }
    std::vector<std::string> values;
    values.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (form[i].name != names[i])
        {
            // Positions in the message count from 1.
            return Values::Fail("field " + std::to_string(i + 1) + " is '" + form[i].name + "', expected '" +
                                std::string(names[i]) + "'");
        }
        values.push_back(form[i].value);
    }
    return Values::Ok(std::move(values));
}

std::optional<std::int32_t> ParseInt32(std::string_view text)
{
    // The sign is set aside only for the digit check, which refuses a lone "-".
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        return std::nullopt;
    }
    std::int32_t value = 0;
    // Parses the text with its sign, so that -2147483648 fits; 2147483648 is out of range and
    // gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

} // namespace account_server
