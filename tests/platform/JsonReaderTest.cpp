/*
 * Checks the streaming JSON reader against the tree parser by running the same documents through
 * both. Each result is flattened to one string, or to a "refused: " text when a JsonError is
 * thrown, so acceptance, values and order can be compared at once. Further tests pin the error
 * offsets, the scalar conversions, and how the reader carries on after a value of the wrong kind.
 * The reader moves forward only: a container is entered, stepped through until the next-call
 * returns false, and the document is closed with Finish.
 */
#include "platform/net/JsonReader.h"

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

// A document written out value by value, the same way from either reader, so the two can be
// compared: members and elements in document order, scalars in their text form.
std::string Walk(const engine::Json& value)
{
    std::string out;
    if (value.IsObject())
    {
        out = "{";
        for (const engine::JsonMember& member : value.Members())
        {
            out += "<" + member.name + ">:" + Walk(member.value) + ",";
        }
        return out + "}";
    }
    if (value.IsArray())
    {
        out = "[";
        for (const engine::Json& element : value.Elements())
        {
            out += Walk(element) + ",";
        }
        return out + "]";
    }
    // Objects and arrays have to be handled before this point, because Text throws for them.
    return "<" + value.Text() + ">";
}

// Consumes exactly one value from the reader. Peek only looks at the kind, so the Enter call or
// Text still has to take the value. The loops must run until NextMember or NextElement returns
// false, as that is what leaves the container and puts the reader back at the outer level.
std::string Walk(engine::JsonReader& reader)
{
    std::string out;
    switch (reader.Peek())
    {
    case engine::JsonReader::Kind::Object:
        out = "{";
        reader.EnterObject();
        while (reader.NextMember())
        {
            // The key is copied first because the recursive walk moves the reader to other keys,
            // and the operands of the sum below have no fixed order of evaluation.
            const std::string key(reader.Key());
            out += "<" + key + ">:" + Walk(reader) + ",";
        }
        return out + "}";
    case engine::JsonReader::Kind::Array:
        out = "[";
        reader.EnterArray();
        while (reader.NextElement())
        {
            out += Walk(reader) + ",";
        }
        return out + "]";
    default:
        return "<" + reader.Text() + ">";
    }
}

// The walk of the whole document, or the error text when it is refused.
std::string ThroughTree(const std::string& document)
{
    try
    {
        return Walk(engine::Json::Parse(document));
    }
    catch (const engine::JsonError& error)
    {
        return std::string("refused: ") + error.what();
    }
}

std::string ThroughReader(const std::string& document)
{
    try
    {
        engine::JsonReader reader(document);
        std::string out = Walk(reader);
        // Walk stops after one value, so only Finish notices text behind it, as in "{} {}" or "[1]
        // x".
        reader.Finish();
        return out;
    }
    catch (const engine::JsonError& error)
    {
        return std::string("refused: ") + error.what();
    }
}

// Searching backwards from position 0 can match only at the start. A successful walk begins with a
// brace, a bracket or an angle bracket, so document text cannot be mistaken for a refusal.
bool Refused(const std::string& outcome)
{
    return outcome.rfind("refused: ", 0) == 0;
}

// One array inside another up to the limit, and below it the same with one level more.
const std::string kJustDeepEnough =
    std::string(engine::Json::kMaxDepth, '[') + std::string(engine::Json::kMaxDepth, ']');
const std::string kTooDeep =
    std::string(engine::Json::kMaxDepth + 1, '[') + std::string(engine::Json::kMaxDepth + 1, ']');

// The reader takes and refuses exactly what the tree takes and refuses, and reads the same values.
TEST(JsonReaderTest, TakesAndRefusesWhatTheTreeDoes)
{
    // Border cases that must pass: a number too small for a double, integers beyond 64 bits, a
    // surrogate pair, an escaped null character, raw UTF-8, a leading byte order mark, and
    // brackets or an overlarge number that are only string content.
    const std::vector<std::string> taken {
        "{}",
        "[]",
        " \t\r\n{ } \n",
        R"({"a" : [1, -0, 2.5, 1e2, 1E+2, 0.1, 1e-400, 12345678901234567890, 123456789012345678901234]})",
        R"([true, false, null, "x", "", {}, [], {"k": {"k": []}}])",
        R"("a\"b\\c\/\b\f\n\r\t\u00e9\u20AC\ud83d\ude00\u0000z")",
        "\"zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80\"",
        R"({"\u0041key": 1, "k\"ey": 2})",
        "\xEF\xBB\xBF{\"bom\": 1}",
        kJustDeepEnough,
        R"({"v":"1e400 [[[[","w":1e300})",
        "-2147483649",
    };
    // Besides broken syntax, these hold lone surrogates, UTF-8 that is overlong, truncated or
    // beyond U+10FFFF, and numbers too large for a double. The last one puts the deepest allowed
    // array inside an object, which makes one level too many.
    const std::vector<std::string> refused {
        "",
        "   ",
        "{",
        R"({"a")",
        R"({"a":)",
        R"({"a":1)",
        R"({"a":1,})",
        "[1,]",
        "[,1]",
        "{,}",
        R"({"a" 1})",
        "{a:1}",
        R"({"a":1 "b":2})",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "1e+",
        "+1",
        "tru",
        "nul",
        "True",
        "NaN",
        "Infinity",
        R"("abc)",
        "\"a\x01b\"",
        "\"a\nb\"",
        R"("\x")",
        R"("\u12")",
        R"("\u12G4")",
        R"("\ud800")",
        R"("\udc00")",
        R"("\ud800\u0041")",
        "\"\xC0\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"",
        "\"\x80\"",
        "\"\xFF\"",
        "{} {}",
        "[1] x",
        "\xEF\xBB{}",
        "/* note */ {}",
        R"({"a":1}/)",
        R"({"v":1e400})",
        R"([-1e400])",
        "[" + std::string(400, '9') + "]",
        kTooDeep,
        R"({"a":)" + kJustDeepEnough + "}",
    };
    for (const std::string& document : taken)
    {
        // The trace is shortened because some documents run to hundreds of characters.
        SCOPED_TRACE(document.substr(0, 80));
        const std::string tree = ThroughTree(document);
        // Without this check, two equal refusals would pass the comparison below.
        EXPECT_FALSE(Refused(tree)) << tree;
        EXPECT_EQ(ThroughReader(document), tree);
    }
    for (const std::string& document : refused)
    {
        SCOPED_TRACE(document.substr(0, 80));
        EXPECT_TRUE(Refused(ThroughTree(document)));
        EXPECT_TRUE(Refused(ThroughReader(document)));
    }
}

// A document cut anywhere is refused, never read as far as it goes.
TEST(JsonReaderTest, EveryCutOfADocumentIsRefused)
{
    const std::string document =
        R"({"Name" : "Zo\u00e9","list" : [1, -2.5e3, true, false, null, {"k" : []}, "s\"t"], "n" : -0})";
    ASSERT_FALSE(Refused(ThroughReader(document)));
    // The document ends with its outermost closing brace and has no trailing space, so each
    // shorter prefix is incomplete. Length 0 covers the empty document.
    for (size_t length = 0; length < document.size(); ++length)
    {
        const std::string cut = document.substr(0, length);
        EXPECT_TRUE(Refused(ThroughReader(cut))) << cut;
        // Skipping builds no values, yet it has to check the syntax as strictly as reading does.
        engine::JsonReader skipping(cut);
        EXPECT_THROW(
            {
                skipping.Skip();
                skipping.Finish();
            },
            engine::JsonError)
            << cut;
    }
}

// The same failures as the tree's, with the same offsets and nothing of the document in the text,
// whether the value is read or only skipped.
TEST(JsonReaderTest, FailuresGiveTheOffsetNotTheText)
{
    struct Case
    {
        std::string document;
        std::string reason;
        size_t offset;
    };
    // Offsets count from 1. In the first case the brace after the trailing comma is byte 19. A
    // document that ends too early reports one past its end: 17 bytes give 18. A number is
    // reported at its first character, sign included, and depth at the bracket that goes too far:
    // after the five bytes of the object's start, the 64th bracket is byte 69.
    const std::vector<Case> cases {
        { R"({"pass":"hunter2",})", "syntax error", 19 },
        { R"({"pass":"hunter2")", "syntax error", 18 },
        { R"({"pass":"hunter2)", "syntax error", 17 },
        { R"({"pass":"hunter2"} x)", "syntax error", 20 },
        { R"({"v":1e400,"pass":"hunter2"})", "number out of range", 6 },
        { R"({"pass":"hunter2","v":-1e400})", "number out of range", 23 },
        { R"({"v":)" + std::string(400, '9') + "}", "number out of range", 6 },
        { std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels", 65 },
        { R"({"a":)" + kJustDeepEnough + "}", "nested deeper than 64 levels", 69 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document.substr(0, 80));
        for (bool skipped : { false, true })
        {
            try
            {
                engine::JsonReader reader(c.document);
                if (skipped)
                {
                    reader.Skip();
                }
                else
                {
                    (void)Walk(reader);
                }
                // Needed inside the try block, since the case with a stray x fails only here.
                reader.Finish();
                ADD_FAILURE() << "no JsonError";
            }
            catch (const engine::JsonValueError& error)
            {
                // Handlers are tried in order, so the value error is picked out before the general
                // one below can accept it.
                ADD_FAILURE() << "a broken document is no value of the wrong kind: " << error.what();
            }
            catch (const engine::JsonError& error)
            {
                // The closing parenthesis is part of the match, so an expected offset of 6 cannot
                // be satisfied by 65.
                EXPECT_THAT(error.what(), HasSubstr(c.reason + " at byte " + std::to_string(c.offset) + ")"));
                EXPECT_THAT(error.what(), Not(HasSubstr("hunter2")));
                EXPECT_THAT(error.what(), Not(HasSubstr("1e400")));
            }
        }
    }
}

// Text and Int give what Json's Text and Int give for the same value, failures included.
TEST(JsonReaderTest, ScalarsReadAsTheTreeReadsThem)
{
    // No expected results are listed, because the tree supplies them. The values sit on both sides
    // of the 32-bit limits and include strings with a sign, a space or an escaped digit.
    const std::vector<std::string> values {
        "3",
        "-1",
        "0",
        "-0",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "4294967296",
        "12345678901234567890",
        "123456789012345678901234",
        "1.0",
        "1.5",
        "1e2",
        "-1.25E-3",
        "1e-400",
        R"("7")",
        R"("-7")",
        R"(" 7")",
        R"("7 ")",
        R"("+7")",
        R"("")",
        R"("\u0037")",
        R"("abc")",
        "true",
        "false",
        "null",
        "[]",
        "[1]",
        "{}",
        R"({"a":1})",
    };
    for (const std::string& value : values)
    {
        SCOPED_TRACE(value);
        const engine::Json tree = engine::Json::Parse(R"({"v":)" + value + "}").Member("v");
        // Left empty when the tree throws, so a refusal can be compared like any other outcome.
        std::optional<std::string> treeText;
        std::optional<std::int32_t> treeInt;
        try
        {
            treeText = tree.Text();
        }
        catch (const engine::JsonError&)
        {}
        try
        {
            treeInt = tree.Int();
        }
        catch (const engine::JsonError&)
        {}
        // Read, then the member after it: a refused value is read past all the same.
        const std::string document = R"({"v":)" + value + R"(,"after":5})";
        // Each way of reading gets its own reader, because a read uses the value up even when it
        // is refused.
        for (bool asText : { true, false })
        {
            engine::JsonReader reader(document);
            reader.EnterObject();
            ASSERT_TRUE(reader.NextMember());
            std::optional<std::string> read;
            try
            {
                // The integer is turned into text so that both ways of reading share one optional.
                // Only JsonValueError is caught, so any other exception fails the test.
                read = asText ? reader.Text() : std::to_string(reader.Int());
            }
            catch (const engine::JsonValueError&)
            {}
            if (asText)
            {
                EXPECT_EQ(read, treeText);
            }
            else
            {
                EXPECT_EQ(read, treeInt ? std::optional(std::to_string(*treeInt)) : std::nullopt);
            }
            ASSERT_TRUE(reader.NextMember());
            EXPECT_EQ(reader.Key(), "after");
            EXPECT_EQ(reader.Int(), 5);
            EXPECT_FALSE(reader.NextMember());
            reader.Finish();
        }
    }
}

// After a value of the wrong kind deep inside, the reader goes on at an outer level; a broken
// document found on the way out is still refused as broken.
TEST(JsonReaderTest, SkipToResumesAfterAValueOfTheWrongKind)
{
    engine::JsonReader reader(R"({"a":{"b":[1,{"c":"x"},[2,3]],"z":true},"d":5})");
    reader.EnterObject();
    ASSERT_TRUE(reader.NextMember());
    // The depth is 1 here, inside the outermost object. It is noted before going deeper, as the
    // level to come back to.
    const size_t outer = reader.Depth();
    reader.EnterObject();
    ASSERT_TRUE(reader.NextMember());
    EXPECT_EQ(reader.Key(), "b");
    reader.EnterArray();
    ASSERT_TRUE(reader.NextElement());
    EXPECT_EQ(reader.Int(), 1);
    ASSERT_TRUE(reader.NextElement());
    EXPECT_EQ(reader.Depth(), 3u);
    // The element is an object, so Int refuses it but still moves past it, and the next element is
    // the array [2,3].
    EXPECT_THROW((void)reader.Int(), engine::JsonValueError);
    ASSERT_TRUE(reader.NextElement());
    EXPECT_THROW(reader.EnterObject(), engine::JsonValueError) << "an array is no object";
    // Leaves both the array and the object around it, passing over the unread member "z", so that
    // the next member is "d".
    reader.SkipTo(outer);
    EXPECT_EQ(reader.Depth(), 1u);
    ASSERT_TRUE(reader.NextMember());
    EXPECT_EQ(reader.Key(), "d");
    EXPECT_EQ(reader.Int(), 5);
    EXPECT_FALSE(reader.NextMember());
    EXPECT_NO_THROW(reader.Finish());

    engine::JsonReader broken(R"({"a":{"b":"x","c":[1,]},"d":5})");
    broken.EnterObject();
    ASSERT_TRUE(broken.NextMember());
    broken.EnterObject();
    ASSERT_TRUE(broken.NextMember());
    // The wrong kind is reported first, because the broken array in "c" has not been reached yet.
    EXPECT_THROW((void)broken.Int(), engine::JsonValueError);
    try
    {
        // Going back to the outer object means scanning "c", where the bracket after the trailing
        // comma is byte 22.
        broken.SkipTo(1);
        FAIL() << "the trailing comma went unseen";
    }
    catch (const engine::JsonValueError&)
    {
        FAIL() << "a syntax error is not a value of the wrong kind";
    }
    catch (const engine::JsonError& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("syntax error at byte 22)"));
    }
}

} // namespace
