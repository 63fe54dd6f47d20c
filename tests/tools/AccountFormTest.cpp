// Reading forms strictly: the table of bodies the app could send and those it could not.
#include "account_server/Form.h"

#include <array>
#include <gtest/gtest.h>

namespace account_server {
namespace {

// Each body must give exactly the listed pairs, in the order sent and with repeats kept. An empty
// body is a form without fields, not an error. Only the first '=' splits a pair, so "a=b=c" gives
// the value "b=c", and a '+' becomes a space while "%2B" stays a plus.
TEST(AccountFormTest, BodiesThatAreForms)
{
    const struct
    {
        std::string body;
        Form form;
    } cases[] = {
        { "", {} },
        { "email=ana%40example.com&password=a+b%2Bc",
          { { "email", "ana@example.com" }, { "password", "a b+c" } } },
        { "lname=&fname=Zo%C3%AB", { { "lname", "" }, { "fname", "Zoë" } } },
        { "name=Zoë", { { "name", "Zoë" } } }, // raw UTF-8 bytes are text too
        { "a=%3d%3D%26", { { "a", "==&" } } },
        { "a=b=c", { { "a", "b=c" } } },
        { "a=1&a=2", { { "a", "1" }, { "a", "2" } } }, // repeats are for ExpectFields to judge
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        const auto parsed = ParseForm(c.body);
        ASSERT_TRUE(parsed.IsOk()) << parsed.Error();
        EXPECT_EQ(parsed.Value(), c.form);
    }
}

// Unlike the empty body, a lone or stray '&' is refused, since it leaves an empty pair. Escapes
// must be two hex digits and decode to valid UTF-8 without NUL: "%C3" lacks its continuation byte,
// and "%ED%A0%80" encodes a surrogate.
TEST(AccountFormTest, BodiesThatAreNot)
{
    for (const char* body : { "&", "a=1&", "&a=1", "a=1&&b=2", "a", "=1", "a=%", "a=%4", "a=%4G", "a=%FF",
                              "a=%C3", "a=%00", "%ZZ=1", "a=%ED%A0%80" })
    {
        SCOPED_TRACE(body);
        const auto parsed = ParseForm(body);
        EXPECT_FALSE(parsed.IsOk());
        EXPECT_FALSE(parsed.Error().empty());
    }
}

// Values come back by position without their names, so callers rely on the order of the names; an
// empty value still counts as present.
TEST(AccountFormTest, ExpectedFieldsInOrder)
{
    constexpr std::array<std::string_view, 3> names { "email", "profile_num", "profile_name" };
    const Form good { { "email", "e" }, { "profile_num", "1" }, { "profile_name", "" } };
    const auto values = ExpectFields(good, names);
    ASSERT_TRUE(values.IsOk()) << values.Error();
    EXPECT_EQ(values.Value(), (std::vector<std::string> { "e", "1", "" }));

    // Positions in messages count from 1. In the last case the second "email" stands where
    // "profile_num" belongs, yet the repeat is reported rather than the wrong order.
    const struct
    {
        Form form;
        std::string error;
    } faults[] = {
        { { { "email", "e" }, { "profile_num", "1" } }, "missing field 'profile_name'" },
        { {}, "missing field 'email'" },
        { { { "email", "e" }, { "profile_name", "" }, { "profile_num", "1" } },
          "field 2 is 'profile_name', expected 'profile_num'" },
        { { { "email", "e" }, { "profile_num", "1" }, { "profile_name", "" }, { "password", "p" } },
          "unknown field 'password'" },
        { { { "email", "e" }, { "email", "f" }, { "profile_num", "1" } }, "field 'email' is repeated" },
    };
    for (const auto& fault : faults)
    {
        SCOPED_TRACE(fault.error);
        const auto refused = ExpectFields(fault.form, names);
        ASSERT_FALSE(refused.IsOk());
        EXPECT_EQ(refused.Error(), fault.error);
    }
}

TEST(AccountFormTest, DecimalThirtyTwoBitIntegers)
{
    // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // so its negation would have a wider type. Leading zeros do not mean octal.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        { "0", 0 },
        { "3", 3 },
        { "-1", -1 },
        { "007", 7 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "2147483648", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "+1", std::nullopt },
        { " 1", std::nullopt },
        { "1 ", std::nullopt },
        { "1.0", std::nullopt },
        { "1e3", std::nullopt },
        { "--1", std::nullopt },
        { "0x10", std::nullopt },
    };
    for (const auto& [text, value] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseInt32(text), value);
    }
}

} // namespace
} // namespace account_server
