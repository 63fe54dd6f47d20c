/*
 * Pins down what the JSON reader accepts, how it converts values and what its errors may reveal.
 * Tables of fragments or whole documents are parsed, and each row expects either a value or a
 * JsonError. Several documents carry a marker such as hunter2 in the place of a private value, and
 * the tests then search the error message for it. The remaining tests cover document order,
 * element paths and how long a value stays usable.
 */
#include "platform/net/Json.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Takes raw JSON, so a string case must bring its own quotes. The parsed document is a temporary
// that is gone when this returns, so callers depend on a value outliving it, which the last test
// checks by itself.
engine::Json ValueOf(const std::string& json)
{
    return engine::Json::Parse(R"({"v":)" + json + "}").Member("v");
}

TEST(JsonTest, TextFormOfEachKindOfValue)
{
    struct Case
    {
        std::string json;
        std::optional<std::string> text; // none: JsonError
    };
    const std::vector<Case> cases {
        { R"("abc")", "abc" },
        { R"("zoë ñandú")", "zoë ñandú" },
        { R"("")", "" },
        { R"("a\"b\\c\u00e9")", "a\"b\\c\xC3\xA9" },
        { R"("  3 ")", "  3 " },
        { "3", "3" },
        { "-1", "-1" },
        { "0", "0" },
        { "4294967296", "4294967296" },
        { "1.5", "1.5" },
        { "true", "true" },
        { "false", "false" },
        { "null", "null" },
        { "{}", std::nullopt },
        { R"(["3"])", std::nullopt },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        const engine::Json value = ValueOf(c.json);
        if (c.text)
        {
            EXPECT_EQ(value.Text(), *c.text);
        }
        else
        {
            EXPECT_THROW((void)value.Text(), engine::JsonError);
        }
    }
}

TEST(JsonTest, IntegerFromNumberOrDecimalStringOnly)
{
    struct Case
    {
        std::string json;
        std::optional<std::int32_t> value; // none: JsonError
    };
    // A number must be written as an integer, so 3.0 and 1e2 throw although their values are
    // whole. A string may hold an optional minus and digits, with leading zeros allowed, but no
    // plus sign or blanks. Both forms stop at the 32-bit limits: 2147483647 passes and 2147483648
    // throws. The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit an int.
    const std::vector<Case> cases {
        { "0", 0 },
        { "3", 3 },
        { "-1", -1 },
        { R"("0")", 0 },
        { R"("42")", 42 },
        { R"("-7")", -7 },
        { R"("007")", 7 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { R"("-2147483648")", -2147483647 - 1 },
        { "2147483648", std::nullopt },
        { "-2147483649", std::nullopt },
        { R"("2147483648")", std::nullopt },
        { R"("99999999999999999999")", std::nullopt },
        { R"("12a")", std::nullopt },
        { R"("1.5")", std::nullopt },
        { "1.5", std::nullopt },
        { "3.0", std::nullopt },
        { "1e2", std::nullopt },
        { R"("")", std::nullopt },
        { R"("-")", std::nullopt },
        { R"("+5")", std::nullopt },
        { R"(" 5")", std::nullopt },
        { R"("5 ")", std::nullopt },
        { R"("--5")", std::nullopt },
        { "true", std::nullopt },
        { "null", std::nullopt },
        { "{}", std::nullopt },
        { "[1]", std::nullopt },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        const engine::Json value = ValueOf(c.json);
        if (c.value)
        {
            EXPECT_EQ(value.Int(), *c.value);
        }
        else
        {
            EXPECT_THROW((void)value.Int(), engine::JsonError);
        }
    }
}

TEST(JsonTest, MissingMemberNamesTheMemberOnly)
{
    const engine::Json reply =
        engine::Json::Parse(R"({"errcode":0,"info":{"email":"zoe@example.com","pass":"hunter2"}})");
    const engine::Json info = reply.Member("info");
    EXPECT_TRUE(info.HasMember("pass"));
    EXPECT_FALSE(info.HasMember("profile_max_count"));
    // Differs from the existing member in the case of one letter only.
    EXPECT_FALSE(info.HasMember("Pass")) << "names match exactly";
    try
    {
        (void)info.Member("profile_max_count");
        FAIL() << "no JsonError";
    }
    catch (const engine::JsonError& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("profile_max_count"));
        // The message may name the member asked for, but none of the values that stand beside it.
        EXPECT_THAT(error.what(), Not(HasSubstr("hunter2")));
        EXPECT_THAT(error.what(), Not(HasSubstr("zoe@example.com")));
    }
    EXPECT_THROW((void)reply.Member("errcode").Member("x"), engine::JsonError) << "a number has no members";
    EXPECT_THROW((void)engine::Json::Parse("[1]").Member("x"), engine::JsonError);
}

TEST(JsonTest, ParseFailureDoesNotQuoteTheDocument)
{
    // Each document breaks in its own way: a missing closing brace, a trailing comma, an unquoted
    // value, a byte that is not valid UTF-8, a bare word, text after the end, and nothing at all.
    const std::vector<std::string> documents {
        R"({"email":"a@b.c","pass":"hunter2-secret")",
        R"({"email":"a@b.c","pass":"hunter2-secret",})",
        R"({"email":"a@b.c","pass":hunter2secret})",
        std::string(R"({"pass":"hunter2)") + "\xFF" + R"("})",
        "hunter2secret",
        R"({"pass":"hunter2"} trailing-hunter2)",
        "",
    };
    for (const std::string& document : documents)
    {
        SCOPED_TRACE(document);
        try
        {
            (void)engine::Json::Parse(document);
            // Unlike FAIL, this does not return from the test, so the remaining documents are
            // still tried.
            ADD_FAILURE() << "no JsonError";
        }
        catch (const engine::JsonError& error)
        {
            EXPECT_STRNE(error.what(), "");
            EXPECT_THAT(error.what(), Not(HasSubstr("hunter2")));
            EXPECT_THAT(error.what(), Not(HasSubstr("a@b.c")));
        }
    }
}

// Each failure the library has comes out as the one error, with the offset where it was found and
// nothing of the document, so that no caller needs to know the library's own exceptions.
TEST(JsonTest, EveryReadFailureIsOneErrorWithItsOffset)
{
    struct Case
    {
        std::string document;
        std::string reason;
        size_t offset;
    };
    // Nested far beyond the limit, so the reader has to stop at the limit instead of descending
    // through all of it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string justDeepEnough =
        std::string(engine::Json::kMaxDepth, '[') + std::string(engine::Json::kMaxDepth, ']');
    // Offsets count bytes from 1 and point at the byte where reading failed. In the second row the
    // number starts after the five bytes {"v": and so at 6. In the last row the object itself is
    // the first level, so the 64th bracket is level 65, and it stands at byte 5 + 64 = 69.
    const std::vector<Case> cases {
        { R"({"pass":"hunter2",})", "syntax error", 19 },
        { R"({"v":1e400,"pass":"hunter2"})", "number out of range", 6 },
        { R"({"pass":"hunter2","v":-1e400})", "number out of range", 23 },
        { R"({"v":)" + std::string(400, '9') + "}", "number out of range", 6 },
        { deep, "nested deeper than 64 levels", 65 },
        { R"({"a":)" + justDeepEnough + "}", "nested deeper than 64 levels", 69 },
    };
    for (const Case& c : cases)
    {
        // Cut to 80 bytes, since the deepest document is 200000 bytes long.
        SCOPED_TRACE(c.document.substr(0, 80));
        try
        {
            (void)engine::Json::Parse(c.document);
            ADD_FAILURE() << "no JsonError";
        }
        catch (const engine::JsonError& error)
        {
            // The closing parenthesis belongs to the match: without it an expected offset of 6
            // would also accept 69.
            EXPECT_THAT(error.what(), HasSubstr(c.reason + " at byte " + std::to_string(c.offset) + ")"));
            EXPECT_THAT(error.what(), Not(HasSubstr("hunter2")));
            EXPECT_THAT(error.what(), Not(HasSubstr("1e400")));
        }
    }
    // What only looks like the refused cases is read as it stands.
    EXPECT_EQ(engine::Json::Parse(justDeepEnough).Elements().size(), 1u);
    // Inside a string, neither the oversized number nor the brackets count, and 1e300 still fits a
    // double.
    EXPECT_EQ(engine::Json::Parse(R"({"v":"1e400 [[[[","w":1e300})").Member("v").Text(), "1e400 [[[[");
    // The escaped quote does not end the string, so the bracket after it is text and opens no
    // level.
    EXPECT_EQ(engine::Json::Parse(R"(["\"[", 2])").Elements().size(), 2u);
}

TEST(JsonTest, BadIntegerErrorGivesThePathNotTheValue)
{
    const engine::Json reply =
        engine::Json::Parse(R"({"info":[{"profile_num":"1"},{"profile_num":"hunter2"}]})");
    const std::vector<engine::Json> elements = reply.Member("info").Elements();
    // An assertion rather than an expectation, because both elements are indexed below.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].Member("profile_num").Int(), 1);
    try
    {
        (void)elements[1].Member("profile_num").Int();
        FAIL() << "no JsonError";
    }
    catch (const engine::JsonError& error)
    {
        // The path runs from the document's root with indices from 0, so the second profile is
        // info[1].
        EXPECT_THAT(error.what(), HasSubstr("info[1].profile_num"));
        EXPECT_THAT(error.what(), Not(HasSubstr("hunter2")));
    }
}

TEST(JsonTest, ObjectsAndArraysKeepDocumentOrder)
{
    const engine::Json document =
        engine::Json::Parse(R"({"zeta":1,"alpha":"2","mid":[3,"b",{"k":4}],"beta":null})");
    std::vector<std::string> names;
    for (const engine::JsonMember& member : document.Members())
    {
        names.push_back(member.name);
    }
    // The names are neither in alphabetical order nor in its reverse, so a reader that sorted its
    // members would fail here.
    EXPECT_EQ(names, (std::vector<std::string> { "zeta", "alpha", "mid", "beta" }));

    const std::vector<engine::Json> elements = document.Member("mid").Elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].Text(), "3");
    EXPECT_EQ(elements[1].Text(), "b");
    EXPECT_TRUE(elements[2].IsObject());
    EXPECT_EQ(elements[2].Member("k").Int(), 4);
    EXPECT_TRUE(document.Member("mid").IsArray());

    // The wrong kind of container throws rather than giving an empty list: zeta is a number, and
    // mid is an array without members.
    EXPECT_THROW((void)document.Member("zeta").Elements(), engine::JsonError);
    EXPECT_THROW((void)document.Member("mid").Members(), engine::JsonError);
}

TEST(JsonTest, ViewsOutliveTheParseResult)
{
    std::optional<engine::Json> kept;
    {
        const engine::Json document = engine::Json::Parse(R"({"info":{"fname":"Zoë"}})");
        // Only this inner value is kept. The document it came from is destroyed at the end of the
        // block, before the text is read.
        kept = document.Member("info").Member("fname");
    }
    EXPECT_EQ(kept->Text(), "Zoë");
}

} // namespace
