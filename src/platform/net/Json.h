#pragma once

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

// A read-only view of one value of a parsed JSON document. Copies are cheap and share the
// document, which lives as long as any view of it. Objects and arrays keep document order.
//
//   engine::Json reply = engine::Json::Parse(text);          // throws JsonError
//   if (reply.Member("errcode").Int() == 0) { name = reply.Member("info").Member("fname").Text(); }
class Json
{
public:
    // Parses a whole document; failure throws JsonError holding only the byte offset.
    static Json Parse(std::string_view text);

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
    // Where this value sits in its document ("info.profile_num", "info[2]"), for error texts.
    const std::string& Path() const { return m_path; }

private:
    Json(std::shared_ptr<const nlohmann::ordered_json> document, const nlohmann::ordered_json* value,
         std::string path);

    std::shared_ptr<const nlohmann::ordered_json> m_document;
    const nlohmann::ordered_json* m_value { nullptr };
    std::string m_path;
};

// One member of an object, in document order.
struct JsonMember
{
    std::string name;
    Json value;
};

} // namespace engine
