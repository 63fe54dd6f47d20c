#pragma once

#include "platform/net/Json.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A well-formed value of another kind than its reader asked for, or an object that lacks a member
// its reader needs. Unlike a plain JsonError (the text is no JSON document), the document may still
// be read on: JsonReader::SkipTo brings the reader back out to an enclosing level.
class JsonValueError : public JsonError
{
public:
    using JsonError::JsonError;
};

// Reads one JSON document front to back in a single pass, without building a tree, for a caller
// that knows the shape it expects and takes each value as it comes. The text is held, not copied:
// it must outlive the reader.
//
// The rules are those of Json::Parse: a syntax error, nesting past Json::kMaxDepth or a number
// beyond a double (1e400) anywhere in the document, skipped values included, throws JsonError with
// the byte offset and never a quoted token. Values read as Json reads them: Text and Int follow
// Json::Text and Json::Int. A value of the wrong kind throws JsonValueError after the value has
// been read past, so the reader stays usable.
//
//   engine::JsonReader reader(text);
//   reader.EnterObject();
//   while (reader.NextMember())
//   {
//       if (reader.Key() == "Count") { count = reader.Int(); } else { reader.Skip(); }
//   }
//   reader.Finish();
class JsonReader
{
public:
    enum class Kind
    {
        Object,
        Array,
        String,
        Number,
        Boolean,
        Null,
    };

    explicit JsonReader(std::string_view text);

    // The kind of the value that comes next; nothing is read.
    Kind Peek();

    // Opens the object that comes next; for another kind, reads past it and throws JsonValueError.
    void EnterObject();
    // Moves to the next member of the innermost open object, whose value comes next; false (and
    // the object closed) at its end.
    bool NextMember();
    // The current member's name, decoded; valid until the next NextMember.
    std::string_view Key() const { return m_key; }

    // Opens the array that comes next; for another kind, reads past it and throws JsonValueError.
    void EnterArray();
    // True when the innermost open array has another element, which comes next; false (and the
    // array closed) at its end.
    bool NextElement();

    // The value that comes next as Json::Text gives it: a string as it is (decoded), a number in
    // decimal, "true", "false" or "null"; JsonValueError for an object or an array.
    std::string Text();
    // The value that comes next as Json::Int reads it: a whole number, or a string of decimal
    // digits with an optional '-', in 32-bit range; JsonValueError for anything else.
    std::int32_t Int();
    // Reads past the value that comes next, checking it as closely as any other.
    void Skip();

    // Objects and arrays open around the reader's place.
    std::size_t Depth() const { return m_depth; }
    // Reads past the rest of every container opened deeper than `depth` (the Depth() taken
    // before a value whose reading failed), closing them.
    void SkipTo(std::size_t depth);
    // After the root value: only white space may follow. Closes whatever is still open first.
    void Finish();

    // The 1-based byte offset of the next byte to read, for error texts.
    std::size_t Offset() const { return m_pos + 1; }

private:
    struct Frame
    {
        bool object { false };
        bool first { true };
    };

    [[noreturn]] void SyntaxError(std::size_t at) const;
    [[noreturn]] void KindError(std::size_t at, const char* expected) const;
    void SkipSpace();
    // At the opening bracket, which it consumes.
    void Push(bool object);
    void Enter(bool object);
    // At the opening quote; the view is into the text, or into `buffer` for a string with escapes.
    std::string_view ReadString(std::string& buffer);
    std::string_view ReadEscapedString(std::size_t contentStart, std::size_t at, std::string& buffer);
    std::size_t ReadUtf8(std::size_t at) const;
    std::uint32_t ReadHex4(std::size_t at) const;
    // At its first byte; `integral` is false for a fraction or an exponent.
    std::string_view ReadNumber(bool& integral);
    // At the literal's first byte: true, false or null.
    std::string_view ReadLiteral();

    std::string_view m_text;
    std::size_t m_pos { 0 };
    std::array<Frame, Json::kMaxDepth> m_stack {};
    std::size_t m_depth { 0 };
    std::string_view m_key;
    std::string m_keyBuffer;
    std::string m_valueBuffer;
};

} // namespace engine
