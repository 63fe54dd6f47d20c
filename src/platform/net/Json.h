#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A document that cannot be read as the caller expects. The text names the member or the byte
// offset but never quotes the document: server replies may carry passwords.
class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct JsonMember;

// What Json::Parse does with a number beyond a double (1e400).
enum class OutOfRangeNumbers
{
    Refuse,      // the whole document fails
    AsEmptyText, // that value reads as "", so that one bad entry of a table of texts costs only itself
};

// A read-only view of one value of a parsed JSON document. Copies are cheap and share the
// document, which lives as long as any view of it. Objects and arrays keep document order.
//
//   engine::Json reply = engine::Json::Parse(text);          // throws JsonError
//   if (reply.Member("errcode").Int() == 0) { name = reply.Member("info").Member("fname").Text(); }
class Json
{
public:
    // Deeper nesting than any document of ours: a reply nested 100,000 deep is refused before it
    // costs a stack or memory.
    static constexpr std::size_t kMaxDepth = 64;

    // Parses a whole document; every failure (syntax, nesting past kMaxDepth, a number beyond a
    // double such as 1e400) throws JsonError holding the byte offset, never a quoted token.
    // With AsEmptyText, `emptiedAtBytes` (when given) receives the offset of each number read as "".
    static Json Parse(std::string_view text, OutOfRangeNumbers numbers = OutOfRangeNumbers::Refuse,
                      std::vector<std::size_t>* emptiedAtBytes = nullptr);

    // Lookups
    // True when this is an object holding a member of exactly this name.
    bool HasMember(std::string_view name) const;
    // The member of exactly this name; throws JsonError naming the member when this is no object
    // or has no such member.
    Json Member(std::string_view name) const;
    // An object's members in document order; throws JsonError for any other kind of value.
    std::vector<JsonMember> Members() const;
    // An array's elements in document order; throws JsonError for any other kind of value.
    std::vector<Json> Elements() const;

    // Values
    bool IsObject() const;
    bool IsArray() const;
    bool IsNull() const;
    // A string as it is, a number in decimal ("3", "-1", "1.5"), "true", "false" or "null";
    // throws JsonError for an object or an array.
    std::string Text() const;
    // The text form read as a 32-bit decimal integer: digits with an optional leading '-',
    // nothing else; throws JsonError for anything else or a value out of range.
    std::int32_t Int() const;
    // Int's rule for a text: digits with an optional leading '-', nothing else, in 32-bit range.
    static bool DecimalInt32(std::string_view text, std::int32_t& value);
    // Where this value sits in its document ("info.profile_num", "info[2]"), for error texts.
    std::string Path() const;

private:
    Json(std::shared_ptr<const nlohmann::ordered_json> document, const nlohmann::ordered_json* value);

    std::shared_ptr<const nlohmann::ordered_json> m_document;
    const nlohmann::ordered_json* m_value { nullptr };
};

// One member of an object, in document order.
struct JsonMember
{
    std::string name;
    Json value;
};

} // namespace engine
