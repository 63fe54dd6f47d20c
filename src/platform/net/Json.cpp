#include "platform/net/Json.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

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

} // namespace

// Stricter than std::from_chars, which accepts a prefix and leaves the rest unread.
bool Json::DecimalInt32(std::string_view text, std::int32_t& value)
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

namespace {

bool IsNumberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Looks for what the library would refuse with an exception of another kind than a syntax error,
// or would only take with a deep stack and much memory: nesting past the cap and numbers beyond a
// double. Strings are skipped whole, so brackets and digits inside them count for nothing. A
// document that is not JSON at all passes here and fails in the parse that follows.
// With OutOfRangeNumbers::AsEmptyText the numbers beyond a double are handed back, start and length,
// instead of refused.
std::vector<std::pair<size_t, size_t>> CheckDepthAndNumbers(std::string_view text, OutOfRangeNumbers numbers)
{
    std::vector<std::pair<size_t, size_t>> outOfRange;
    size_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"')
        {
            for (++i; i < text.size() && text[i] != '"'; ++i)
            {
                if (text[i] == '\\')
                {
                    ++i;
                }
            }
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > Json::kMaxDepth)
            {
                throw JsonError("not a JSON document (nested deeper than " + std::to_string(Json::kMaxDepth) +
                                " levels at byte " + std::to_string(i + 1) + ")");
            }
        }
        else if (c == ']' || c == '}')
        {
            depth -= depth > 0 ? 1 : 0;
        }
        else if (c == '-' || (c >= '0' && c <= '9'))
        {
            size_t end = i;
            while (end < text.size() && IsNumberByte(text[end]))
            {
                ++end;
            }
            const std::string token(text.substr(i, end - i));
            char* parsedEnd = nullptr;
            const double value = std::strtod(token.c_str(), &parsedEnd);
            if (parsedEnd != token.c_str() && !std::isfinite(value) &&
                numbers == OutOfRangeNumbers::AsEmptyText)
            {
                outOfRange.emplace_back(i, end - i);
            }
            else if (parsedEnd != token.c_str() && !std::isfinite(value))
            {
                throw JsonError("not a JSON document (number out of range at byte " + std::to_string(i + 1) +
                                ")");
            }
            i = end - 1;
        }
    }
    return outOfRange;
}

} // namespace

namespace {

// The path from `node` down to `target`, appended to `path`; false when `target` is not below it.
bool FindPath(const nlohmann::ordered_json& node, const nlohmann::ordered_json* target, std::string& path)
{
    if (&node == target)
    {
        return true;
    }
    const size_t length = path.size();
    if (node.is_object())
    {
        for (auto it = node.begin(); it != node.end(); ++it)
        {
            path = MemberPath(path, it.key());
            if (FindPath(*it, target, path))
            {
                return true;
            }
            path.resize(length);
        }
    }
    else if (node.is_array())
    {
        for (size_t i = 0; i < node.size(); ++i)
        {
            path += "[" + std::to_string(i) + "]";
            if (FindPath(node[i], target, path))
            {
                return true;
            }
            path.resize(length);
        }
    }
    return false;
}

} // namespace

Json::Json(std::shared_ptr<const nlohmann::ordered_json> document, const nlohmann::ordered_json* value)
    : m_document(std::move(document)), m_value(value)
{}

std::string Json::Path() const
{
    // Found on demand: only error texts need it, and building it for every value read costs more
    // than the reading itself.
    std::string path;
    FindPath(*m_document, m_value, path);
    return path;
}

Json Json::Parse(std::string_view text, OutOfRangeNumbers numbers, std::vector<size_t>* emptiedAtBytes)
{
    const auto outOfRange = CheckDepthAndNumbers(text, numbers);
    std::string emptied;
    if (!outOfRange.empty())
    {
        // Same length, so that the offsets of later errors still point into the caller's text. The
        // shortest number beyond a double ("1e309") is longer than the two quotes.
        emptied = text;
        for (const auto& [start, length] : outOfRange)
        {
            emptied.replace(start, length, "\"\"" + std::string(length - 2, ' '));
            if (emptiedAtBytes != nullptr)
            {
                emptiedAtBytes->push_back(start + 1);
            }
        }
        text = emptied;
    }
    try
    {
        auto document = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(text));
        const nlohmann::ordered_json* root = document.get();
        return Json(std::move(document), root);
    }
    catch (const nlohmann::ordered_json::parse_error& error)
    {
        // error.what() quotes the text it last read, so only the offset is passed on.
        throw JsonError("not a JSON document (syntax error at byte " + std::to_string(error.byte) + ")");
    }
    catch (const nlohmann::ordered_json::exception&)
    {
        // Any other refusal of the library quotes the token too; the scan above should have
        // caught it first, so there is no offset to give.
        throw JsonError("not a JSON document (a value out of range)");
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
        throw JsonError(Quoted(Path()) + " is not an object holding member \"" + std::string(name) + "\"");
    }
    const auto found = m_value->find(name);
    if (found == m_value->end())
    {
        throw JsonError("missing member \"" + MemberPath(Path(), name) + "\"");
    }
    return Json(m_document, &*found);
}

std::vector<JsonMember> Json::Members() const
{
    if (!m_value->is_object())
    {
        throw JsonError(Quoted(Path()) + " is not an object");
    }
    std::vector<JsonMember> members;
    members.reserve(m_value->size());
    for (auto it = m_value->begin(); it != m_value->end(); ++it)
    {
        members.push_back(JsonMember { it.key(), Json(m_document, &*it) });
    }
    return members;
}

std::vector<Json> Json::Elements() const
{
    if (!m_value->is_array())
    {
        throw JsonError(Quoted(Path()) + " is not an array");
    }
    std::vector<Json> elements;
    elements.reserve(m_value->size());
    for (std::size_t i = 0; i < m_value->size(); ++i)
    {
        elements.push_back(Json(m_document, &(*m_value)[i]));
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
        throw JsonError(Quoted(Path()) + " is not a text");
    }
}

std::int32_t Json::Int() const
{
    // A whole number of the document reads as its decimal text would, without writing that text.
    if (m_value->is_number_unsigned())
    {
        const auto number = m_value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        {
            return static_cast<std::int32_t>(number);
        }
    }
    else if (m_value->is_number_integer())
    {
        const auto number = m_value->get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
        {
            return static_cast<std::int32_t>(number);
        }
    }
    std::int32_t value = 0;
    if (!DecimalInt32(Text(), value))
    {
        // The value itself stays out of the text: it might be a password in the wrong member.
        throw JsonError(Quoted(Path()) + " is not a 32-bit decimal integer");
    }
    return value;
}

} // namespace engine
