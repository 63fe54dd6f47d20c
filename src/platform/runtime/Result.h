#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// The outcome of a facility call that can fail: a value, or the text of what went wrong.
// The caller decides how to log the error, as the behaviour it implements says.
template <class T> class [[nodiscard]] Result
{
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool IsOk() const { return m_value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    // Only on success.
    const T& Value() const& { return *m_value; }
    T&& Value() && { return std::move(*m_value); }
    T ValueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    // Empty on success.
    const std::string& Error() const { return m_error; }

private:
    Result(std::optional<T> value, std::string error) : m_value(std::move(value)), m_error(std::move(error))
    {}
    std::optional<T> m_value;
    std::string m_error;
};

// A call with nothing to return but success or the text of a failure.
class [[nodiscard]] Status
{
public:
    static Status Ok() { return Status({}); }
    static Status Fail(std::string error)
    {
        return Status(error.empty() ? std::string("failed") : std::move(error));
    }

    bool IsOk() const { return m_error.empty(); }
    explicit operator bool() const { return IsOk(); }
    const std::string& Error() const { return m_error; }

private:
    explicit Status(std::string error) : m_error(std::move(error)) {}
    std::string m_error;
};

} // namespace engine
