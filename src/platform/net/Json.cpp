#include "platform/net/Json.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::string Quoted(std::string_view path)
{
    return path.empty() ? std::string("the document") : "\"" + std::string(path) + "\"";
}

std::string MemberPath(const std::string& parent, std::string_view name)
{
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

// Stricter than std::from_chars, which accepts a prefix and leaves the rest unread.
bool ParseDecimalInt32(std::string_view text, std::int32_t& value)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty())
    {
        return false;
    }
    constexpr std::int64_t magnitudeLimit = std::int64_t { std::numeric_limits<std::int32_t>::max() } + 1;
    std::int64_t magnitude = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > magnitudeLimit)
        {
            return false;
        }
    }
    if (!negative && magnitude == magnitudeLimit)
    {
        return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

Json::Json(std::shared_ptr<const nlohmann::ordered_json> document, const nlohmann::ordered_json* value,
           std::string path)
    : m_document(std::move(document)), m_value(value), m_path(std::move(path))
{}

Json Json::Parse(std::string_view text)
{
    try
    {
        auto document = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(text));
        const nlohmann::ordered_json* root = document.get();
        return Json(std::move(document), root, {});
    }
    catch (const nlohmann::ordered_json::parse_error& error)
    {
        // error.what() quotes the text it last read, so only the offset is passed on.
        throw JsonError("not a JSON document (syntax error at byte " + std::to_string(error.byte) + ")");
    }
}

bool Json::IsObject() const
{
    return m_value->is_object();
}

bool Json::IsArray() const
{
    return m_value->is_array();
}

bool Json::IsNull() const
{
    return m_value->is_null();
}

bool Json::HasMember(std::string_view name) const
{
    return m_value->is_object() && m_value->contains(name);
}

Json Json::Member(std::string_view name) const
{
    if (!m_value->is_object())
    {
        throw JsonError(Quoted(m_path) + " is not an object holding member \"" + std::string(name) + "\"");
    }
    const auto found = m_value->find(name);
    if (found == m_value->end())
    {
        throw JsonError("missing member \"" + MemberPath(m_path, name) + "\"");
    }
    return Json(m_document, &*found, MemberPath(m_path, name));
}

std::vector<JsonMember> Json::Members() const
{
    if (!m_value->is_object())
    {
        throw JsonError(Quoted(m_path) + " is not an object");
    }
    std::vector<JsonMember> members;
    members.reserve(m_value->size());
    for (auto it = m_value->begin(); it != m_value->end(); ++it)
    {
        members.push_back(JsonMember { it.key(), Json(m_document, &*it, MemberPath(m_path, it.key())) });
    }
    return members;
}

std::vector<Json> Json::Elements() const
{
    if (!m_value->is_array())
    {
        throw JsonError(Quoted(m_path) + " is not an array");
    }
    std::vector<Json> elements;
    elements.reserve(m_value->size());
    for (std::size_t i = 0; i < m_value->size(); ++i)
    {
        elements.push_back(Json(m_document, &(*m_value)[i], m_path + "[" + std::to_string(i) + "]"));
    }
    return elements;
}

std::string Json::Text() const
{
    switch (m_value->type())
    {
    case nlohmann::ordered_json::value_t::string:
        return m_value->get_ref<const std::string&>();
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float:
    case nlohmann::ordered_json::value_t::boolean:
    case nlohmann::ordered_json::value_t::null:
        return m_value->dump();
    default:
        throw JsonError(Quoted(m_path) + " is not a text");
    }
}

std::int32_t Json::Int() const
{
    std::int32_t value = 0;
    if (!ParseDecimalInt32(Text(), value))
    {
        // The value itself stays out of the text: it might be a password in the wrong member.
        throw JsonError(Quoted(m_path) + " is not a 32-bit decimal integer");
    }
    return value;
}

} // namespace engine
