#pragma once

#include "platform/runtime/Expect.h"

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T> class Result;
class Status;

// The failure of a call handed on, unchanged, as the failure of its caller, whatever the caller
// returns:
//
//   Result<Texture> decoded = DecodePng(bytes);
//   if (!decoded)
//   {
//       return decoded.Propagate();   // a Status or a Result of any type
//   }
class [[nodiscard]] Failure
{
public:
    explicit Failure(std::string error) : m_error(std::move(error)) {}
    template <class U> operator Result<U>() &&;
    operator Status() &&;

private:
    std::string m_error;
};

// The outcome of a facility call that can fail: a value, or the text of what went wrong.
// The caller decides how to log the error, as the behaviour it implements says.
template <class T> class [[nodiscard]] Result
{
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool IsOk() const { return m_value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    // Only on success: asking a failed result for its value stops the program, naming the error.
    const T& Value() const&
    {
        ExpectValue();
        return *m_value;
    }
    T&& Value() &&
    {
        ExpectValue();
        return std::move(*m_value);
    }
    T ValueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    // Empty on success.
    const std::string& Error() const { return m_error; }
    // Only on failure: the error, for the caller to return as its own.
    Failure Propagate() const
    {
        Expect(!IsOk(), "Result::Propagate of a result that succeeded");
        return Failure(m_error);
    }

private:
    Result(std::optional<T> value, std::string error) : m_value(std::move(value)), m_error(std::move(error))
    {}
    void ExpectValue() const
    {
        if (!m_value)
        {
            Abort("Result::Value of a failed result: " + m_error);
        }
    }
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
    // Only on failure: the error, for the caller to return as its own.
    Failure Propagate() const
    {
        Expect(!IsOk(), "Status::Propagate of a status that succeeded");
        return Failure(m_error);
    }

private:
    explicit Status(std::string error) : m_error(std::move(error)) {}
    std::string m_error;
};

template <class U> Failure::operator Result<U>() &&
{
    return Result<U>::Fail(std::move(m_error));
}

inline Failure::operator Status() &&
{
    return Status::Fail(std::move(m_error));
}

} // namespace engine
