/*
 * Reads a JSON text value by value, with one cursor that only moves forward and no tree built.
 * Peek tells the kind of the next value; Text, Int, Skip or entering a container then consumes it.
 * NextMember and NextElement walk the innermost open container, and after each true answer one
 * value must be consumed before the next call. The open containers are kept as a stack of frames
 * that the walking, skipping and finishing methods share. Syntax is checked as the cursor passes,
 * so an error late in the text shows only when reading gets there, at the latest in Finish.
 */
#include "platform/net/JsonReader.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

// The four whitespace characters of JSON; std::isspace would also let form feed and vertical tab
// through.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 past the end, so callers can look ahead without a bounds check: 0 matches no JSON token
// and ends up in their error branch.
unsigned char Byte(std::string_view text, std::size_t at)
{
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// Expects a code point up to U+10FFFF that is no surrogate; ReadEscapedString makes sure of both.
// U+20AC, for example, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Printable ASCII but the quote and the backslash: what a string holds as it stands.
constexpr std::array<bool, 256> kPlainStringBytes = [] {
    std::array<bool, 256> plain {};
    for (int c = 0x20; c < 0x80; ++c)
    {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

// Up to 18 digits always fit a 64-bit integer and a finite double, and read as written.
constexpr std::size_t kPlainIntegerDigits = 18;

} // namespace

// The text must outlive the reader, since strings without escapes are handed on as views into it.
JsonReader::JsonReader(std::string_view text) : m_text(text)
{
    // A byte order mark at the start is taken as the parser takes it: not part of the document.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
    {
        // The mark is stepped over rather than cut off, so byte offsets in errors still count from
        // the start of the caller's text.
        m_pos = 3;
    }
}

// Takes a zero-based offset and reports it one-based; a text that breaks off is reported one byte
// past its end. It throws on every path, and callers such as Peek have no return after it.
void JsonReader::SyntaxError(std::size_t at) const
{
    throw JsonError("not a JSON document (syntax error at byte " + std::to_string(at + 1) + ")");
}

// Callers consume the whole value first and pass the offset where it began. The reader then stands
// behind the value, so whoever catches this error can go on with the next member or element.
void JsonReader::KindError(std::size_t at, const char* expected) const
{
    throw JsonValueError("the value at byte " + std::to_string(at + 1) + " is not " + expected);
}

void JsonReader::SkipSpace()
{
    const char* const text = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t pos = m_pos;
    while (pos < size && IsSpace(text[pos]))
    {
        ++pos;
    }
    m_pos = pos;
}

// Leaves the cursor on the first byte of the value, which callers rely on when they note its
// offset. Only that byte is judged: "tru" counts as a Boolean here and fails later in ReadLiteral.
JsonReader::Kind JsonReader::Peek()
{
    SkipSpace();
    switch (Byte(m_text, m_pos))
    {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
    case 'f':
        return Kind::Boolean;
    case 'n':
        return Kind::Null;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        return Kind::Number;
    default:
        SyntaxError(m_pos);
    }
}

// Expects the cursor on the opening bracket and steps over it. The depth check comes before the
// write, which keeps the index inside m_stack and also bounds the recursion of Skip.
void JsonReader::Push(bool object)
{
    if (m_depth == m_stack.size())
    {
        throw JsonError("not a JSON document (nested deeper than " + std::to_string(Json::kMaxDepth) +
                        " levels at byte " + std::to_string(m_pos + 1) + ")");
    }
    m_stack[m_depth++] = Frame { object, true };
    ++m_pos;
}

void JsonReader::Enter(bool object)
{
    const Kind kind = Peek();
    if (kind != (object ? Kind::Object : Kind::Array))
    {
        // Noted before Skip moves the cursor, so that the error names the start of the value.
        const std::size_t at = m_pos;
        Skip();
        KindError(at, object ? "an object" : "an array");
    }
    Push(object);
}

void JsonReader::EnterObject()
{
    Enter(true);
}

// Stops behind the colon with the key in m_key. If the value is left unread, the next call finds
// it where a comma or the closing brace belongs and reports a syntax error.
bool JsonReader::NextMember()
{
    if (m_depth == 0 || !m_stack[m_depth - 1].object)
    {
        throw std::logic_error("JsonReader::NextMember outside an object");
    }
    Frame& frame = m_stack[m_depth - 1];
    SkipSpace();
    if (Byte(m_text, m_pos) == '}')
    {
        ++m_pos;
        --m_depth;
        return false;
    }
    if (!frame.first)
    {
        if (Byte(m_text, m_pos) != ',')
        {
            SyntaxError(m_pos);
        }
        ++m_pos;
        SkipSpace();
    }
    // A trailing comma as in {"a":1,} fails here, because the closing brace is only accepted
    // before the comma is read.
    if (Byte(m_text, m_pos) != '"')
    {
        SyntaxError(m_pos);
    }
    frame.first = false;
    // Keys have a buffer of their own, so decoding a text value does not overwrite them. Walking
    // or skipping a nested object does replace m_key.
    m_key = ReadString(m_keyBuffer);
    SkipSpace();
    if (Byte(m_text, m_pos) != ':')
    {
        SyntaxError(m_pos);
    }
    ++m_pos;
    return true;
}

void JsonReader::EnterArray()
{
    Enter(false);
}

bool JsonReader::NextElement()
{
    if (m_depth == 0 || m_stack[m_depth - 1].object)
    {
        throw std::logic_error("JsonReader::NextElement outside an array");
    }
    Frame& frame = m_stack[m_depth - 1];
    SkipSpace();
    // The end is tested first because the lines below index the text directly instead of through
    // Byte.
    if (m_pos >= m_text.size())
    {
        SyntaxError(m_pos);
    }
    if (m_text[m_pos] == ']')
    {
        ++m_pos;
        --m_depth;
        return false;
    }
    if (!frame.first)
    {
        if (m_text[m_pos] != ',')
        {
            SyntaxError(m_pos);
        }
        // What follows the comma is not looked at here: for [1,] this returns true, and reading
        // the element then fails on the bracket.
        ++m_pos;
    }
    frame.first = false;
    return true;
}

// Expects the cursor on the opening quote. A string without escapes is returned as a view into the
// text and leaves the buffer alone; from the first backslash on, the work passes to
// ReadEscapedString and the view points into the buffer, valid until that is used again.
std::string_view JsonReader::ReadString(std::string& buffer)
{
    const std::size_t start = m_pos + 1;
    const char* const text = m_text.data();
    const std::size_t size = m_text.size();
    for (std::size_t at = start; at < size;)
    {
        while (at < size && kPlainStringBytes[static_cast<unsigned char>(text[at])])
        {
            ++at;
        }
        if (at == size)
        {
            break;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"')
        {
            m_pos = at + 1;
            return m_text.substr(start, at - start);
        }
        if (byte == '\\')
        {
            return ReadEscapedString(start, at, buffer);
        }
        if (byte < 0x20)
        {
            SyntaxError(at);
        }
        at = byte < 0x80 ? at + 1 : ReadUtf8(at);
    }
    SyntaxError(m_text.size());
}

std::string_view JsonReader::ReadEscapedString(std::size_t contentStart, std::size_t at, std::string& buffer)
{
    // From here on the buffer holds the decoded form of everything between contentStart and at.
    buffer.assign(m_text.substr(contentStart, at - contentStart));
    while (at < m_text.size())
    {
        const auto byte = static_cast<unsigned char>(m_text[at]);
        if (byte == '"')
        {
            m_pos = at + 1;
            return buffer;
        }
        if (byte < 0x20)
        {
            SyntaxError(at);
        }
        if (byte >= 0x80)
        {
            const std::size_t end = ReadUtf8(at);
            buffer.append(m_text.substr(at, end - at));
            at = end;
            continue;
        }
        if (byte != '\\')
        {
            buffer += static_cast<char>(byte);
            ++at;
            continue;
        }
        // A backslash at the very end of the text yields 0 here and fails in the default branch.
        const char escape = static_cast<char>(Byte(m_text, at + 1));
        switch (escape)
        {
        case '"':
        case '\\':
        case '/':
            buffer += escape;
            break;
        case 'b':
            buffer += '\b';
            break;
        case 'f':
            buffer += '\f';
            break;
        case 'n':
            buffer += '\n';
            break;
        case 'r':
            buffer += '\r';
            break;
        case 't':
            buffer += '\t';
            break;
        case 'u':
        {
            // The cursor at stays on the backslash, so the four hex digits start two bytes further
            // on.
            std::uint32_t codePoint = ReadHex4(at + 2);
            // A low half with no high half before it stands for no character.
            if (codePoint >= 0xDC00 && codePoint <= 0xDFFF)
            {
                SyntaxError(at);
            }
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF)
            {
                // Half of a pair: the other half must follow at once.
                if (Byte(m_text, at + 6) != '\\' || Byte(m_text, at + 7) != 'u')
                {
                    SyntaxError(at + 6);
                }
                const std::uint32_t low = ReadHex4(at + 8);
                if (low < 0xDC00 || low > 0xDFFF)
                {
                    SyntaxError(at + 6);
                }
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // U+1F600.
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
                // Steps over the first half; the shared step below covers the second, twelve bytes
                // in all.
                at += 6;
            }
            AppendUtf8(buffer, codePoint);
            at += 6;
            continue;
        }
        default:
            SyntaxError(at + 1);
        }
        at += 2;
    }
    SyntaxError(m_text.size());
}

// Digits missing at the end of the text read as 0 through Byte and are refused like any other
// wrong character.
std::uint32_t JsonReader::ReadHex4(std::size_t at) const
{
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
    {
        const unsigned char c = Byte(m_text, i);
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
        {
            digit = c - '0';
        }
        else if (c >= 'a' && c <= 'f')
        {
            digit = c - 'a' + 10;
        }
        else if (c >= 'A' && c <= 'F')
        {
            digit = c - 'A' + 10;
        }
        else
        {
            SyntaxError(i);
        }
        value = value * 16 + digit;
    }
    return value;
}

// Returns the offset just behind the sequence. Only the second byte has a range that depends on
// the lead: E0 80 would start an overlong form and ED A0 a surrogate, so both fail at that byte.
std::size_t JsonReader::ReadUtf8(std::size_t at) const
{
    // Well-formed sequences only: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
    const unsigned char lead = Byte(m_text, at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        SyntaxError(at);
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        const unsigned char c = Byte(m_text, at + i);
        if (c < low || c > high)
        {
            SyntaxError(at + i);
        }
        // Bytes after the second may take the full continuation range again.
        low = 0x80;
        high = 0xBF;
    }
    return at + length;
}

// Follows the JSON grammar and clears integral for a fraction or an exponent, even when the value
// is whole, as in 1.0 or 1e2.
std::string_view JsonReader::ReadNumber(bool& integral)
{
    const std::size_t start = m_pos;
    std::size_t at = m_pos;
    if (Byte(m_text, at) == '-')
    {
        ++at;
    }
    // A leading zero ends the whole part. In 01 the token is "0", and the 1 left behind is refused
    // by whichever step comes next.
    if (Byte(m_text, at) == '0')
    {
        ++at;
    }
    else if (IsDigit(static_cast<char>(Byte(m_text, at))))
    {
        while (at < m_text.size() && IsDigit(m_text[at]))
        {
            ++at;
        }
    }
    else
    {
        SyntaxError(at);
    }
    integral = true;
    if (Byte(m_text, at) == '.')
    {
        integral = false;
        ++at;
        if (!IsDigit(static_cast<char>(Byte(m_text, at))))
        {
            SyntaxError(at);
        }
        while (at < m_text.size() && IsDigit(m_text[at]))
        {
            ++at;
        }
    }
    if (Byte(m_text, at) == 'e' || Byte(m_text, at) == 'E')
    {
        integral = false;
        ++at;
        if (Byte(m_text, at) == '+' || Byte(m_text, at) == '-')
        {
            ++at;
        }
        if (!IsDigit(static_cast<char>(Byte(m_text, at))))
        {
            SyntaxError(at);
        }
        while (at < m_text.size() && IsDigit(m_text[at]))
        {
            ++at;
        }
    }
    m_pos = at;
    const std::string_view token = m_text.substr(start, at - start);
    // The length includes a minus sign. Short tokens with an exponent still need the check, as
    // 1e400 does; a number too small for a double, such as 1e-400, is finite and passes.
    if (!integral || token.size() > kPlainIntegerDigits)
    {
        // strtod needs a terminated string, which a view into the text is not.
        const std::string copy(token);
        if (!std::isfinite(std::strtod(copy.c_str(), nullptr)))
        {
            throw JsonError("not a JSON document (number out of range at byte " + std::to_string(start + 1) +
                            ")");
        }
    }
    return token;
}

// Relies on Peek having seen t, f or n, so anything but the first two must be null. Letters that
// follow, as in "truex", are left for the next step to refuse.
std::string_view JsonReader::ReadLiteral()
{
    const char first = static_cast<char>(Byte(m_text, m_pos));
    const std::string_view literal = first == 't' ? "true" : first == 'f' ? "false" : "null";
    if (m_text.substr(m_pos, literal.size()) != literal)
    {
        SyntaxError(m_pos);
    }
    m_pos += literal.size();
    return literal;
}

std::string JsonReader::Text()
{
    const Kind kind = Peek();
    const std::size_t at = m_pos;
    switch (kind)
    {
    case Kind::String:
        return std::string(ReadString(m_valueBuffer));
    case Kind::Number:
    {
        bool integral = false;
        const std::string_view token = ReadNumber(integral);
        // "-0" is left to Json as well, which stores it as the integer 0 and writes "0"; likewise
        // 1.50 comes back as "1.5".
        if (integral && token.size() <= kPlainIntegerDigits && token != "-0")
        {
            return std::string(token);
        }
        // How a fraction, an exponent or a huge whole number is written back is the tree's rule.
        return Json::Parse(token).Text();
    }
    case Kind::Boolean:
    case Kind::Null:
        return std::string(ReadLiteral());
    case Kind::Object:
    case Kind::Array:
        break;
    }
    Skip();
    KindError(at, "a text");
}

// Takes a number or a string holding one, so 12 and "12" read alike. 1.0 and 1e2 are refused for
// their form, 2147483648 for its range; in each case the value has been consumed before the error
// is thrown.
std::int32_t JsonReader::Int()
{
    const Kind kind = Peek();
    const std::size_t at = m_pos;
    std::int32_t value = 0;
    if (kind == Kind::Number)
    {
        bool integral = false;
        const std::string_view token = ReadNumber(integral);
        if (integral && Json::DecimalInt32(token, value))
        {
            return value;
        }
    }
    else if (kind == Kind::String)
    {
        if (Json::DecimalInt32(ReadString(m_valueBuffer), value))
        {
            return value;
        }
    }
    else
    {
        Skip();
    }
    KindError(at, "a 32-bit decimal integer");
}

// Checks the skipped value as strictly as a read one: escapes, UTF-8, number range and depth. It
// calls Push directly because Peek has already settled the kind.
void JsonReader::Skip()
{
    switch (Peek())
    {
    case Kind::Object:
        Push(true);
        while (NextMember())
        {
            Skip();
        }
        break;
    case Kind::Array:
        Push(false);
        while (NextElement())
        {
            Skip();
        }
        break;
    case Kind::String:
        ReadString(m_valueBuffer);
        break;
    case Kind::Number:
    {
        bool integral = false;
        ReadNumber(integral);
        break;
    }
    case Kind::Boolean:
    case Kind::Null:
        ReadLiteral();
        break;
    }
}

// Closes containers from the inside out until depth of them remain open. With both arrays of
// [[1,2],3] just entered, SkipTo(0) passes 1 and 2, leaves the inner array, passes 3 and leaves
// the outer one. A member or element already announced must have been consumed before the call.
void JsonReader::SkipTo(std::size_t depth)
{
    while (m_depth > depth)
    {
        const bool more = m_stack[m_depth - 1].object ? NextMember() : NextElement();
        if (more)
        {
            Skip();
        }
    }
}

// The top-level value must have been read or entered before, or its own first byte counts as
// trailing text.
void JsonReader::Finish()
{
    SkipTo(0);
    SkipSpace();
    if (m_pos < m_text.size())
    {
        SyntaxError(m_pos);
    }
}

} // namespace engine
