/*
 * Tests the regular expression wrapper: which expressions compile, what a match sees in UTF-8
 * text, and how failures are reported. Compile returns a Result holding a pattern or a message,
 * and Find returns a Result holding true or false. A subject that does not match is therefore a
 * value, while a subject that is not UTF-8 is an error. Most tests go through one helper that
 * expects the expression to compile.
 */
#include "platform/net/Pattern.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Pattern;

// For expressions that must compile. Throwing makes the test fail with the library's message,
// where reading the value of a failed result would hide the cause.
Pattern Compiled(std::string_view expression)
{
    engine::Result<Pattern> compiled = Pattern::Compile(expression);
    if (!compiled)
    {
        throw std::runtime_error(compiled.Error());
    }
    return std::move(compiled).Value();
}

TEST(Pattern, ABrokenExpressionFailsWithTheLibrarysMessageAndOffset)
{
    // The offset is the end of the four-character expression, where the closing parenthesis was
    // still awaited.
    engine::Result<Pattern> broken = Pattern::Compile("^(ab");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.Error().find("missing closing parenthesis"), std::string::npos) << broken.Error();
    EXPECT_NE(broken.Error().find("at offset 4"), std::string::npos) << broken.Error();
}

TEST(Pattern, AnExpressionThatIsNotUtf8DoesNotCompile)
{
    // 0xC3 opens a two-byte sequence, and the second byte is not there.
    EXPECT_FALSE(Pattern::Compile("a\xC3"));
}

TEST(Pattern, TheBackslashCThatCouldSplitACharacterIsRefused)
{
    EXPECT_FALSE(Pattern::Compile(R"(^\C)"));
}

TEST(Pattern, UnicodeClassesSeeCharactersNotBytes)
{
    // The accepted words are three characters but five and nine bytes long, so counting bytes
    // would reject both.
    const Pattern letters = Compiled(R"(^\p{L}{3}$)");
    EXPECT_TRUE(letters.Find("Ñuñ").Value());
    EXPECT_TRUE(letters.Find("日本語").Value());
    EXPECT_FALSE(letters.Find("ab").Value());
    EXPECT_FALSE(letters.Find("ab1").Value());
}

TEST(Pattern, DollarMatchesAtTheEndOrBeforeOneFinalLineFeedOnly)
{
    const Pattern word = Compiled("^ab$");
    EXPECT_TRUE(word.Find("ab").Value());
    EXPECT_TRUE(word.Find("ab\n").Value());
    EXPECT_FALSE(word.Find("ab\n\n").Value());
    EXPECT_FALSE(word.Find("ab\r\n").Value()) << "a carriage return is no line ending";
    EXPECT_FALSE(word.Find("ab\r").Value());
    EXPECT_FALSE(word.Find("x\nab").Value()) << "^ is the start of the text, not of a line";
}

TEST(Pattern, FindSearchesUnlessAnchored)
{
    const Pattern digits = Compiled("[0-9]+");
    EXPECT_TRUE(digits.Find("room 101").Value());
    EXPECT_FALSE(digits.Find("").Value());
}

TEST(Pattern, BytesThatAreNotUtf8FailTheMatchAndNameWhere)
{
    // This matches any valid text, even an empty one, so a failure can come from the encoding
    // alone.
    const Pattern any = Compiled(".*");
    struct Case
    {
        std::string bytes;
        // Where the bad sequence begins, counted in bytes from 0, not where the decoder gave up
        // within it.
        size_t badAt;
    };
    const std::vector<Case> cases {
        { "ab\xFF", 2 },           // a byte that never occurs
        { "\xC3", 0 },             // a sequence cut short
        { "ok\xC0\xAF", 2 },       // an overlong '/'
        { "x\xED\xA0\x80", 1 },    // a surrogate
        { "\xF4\x90\x80\x80", 0 }, // above U+10FFFF
        { "abc\x80", 3 },          // a stray continuation byte
    };
    for (const Case& c : cases)
    {
        engine::Result<bool> found = any.Find(c.bytes);
        // Tests whether the Result holds an error, not whether the pattern matched. A caller that
        // ignores the reason can use ValueOr(false) and treat it as no match.
        ASSERT_FALSE(found) << c.badAt;
        EXPECT_NE(found.Error().find("not UTF-8 at byte " + std::to_string(c.badAt)), std::string::npos)
            << found.Error();
        EXPECT_FALSE(found.ValueOr(false));
    }
}

TEST(Pattern, ANulByteIsPartOfTheSubject)
{
    const Pattern whole = Compiled("^a$");
    // The length is passed explicitly, as a plain literal would end at the NUL. The extra byte
    // keeps $ from matching after the "a".
    EXPECT_FALSE(whole.Find(std::string_view("a\0", 2)).Value());
    EXPECT_TRUE(Compiled("^a\\x00b$").Find(std::string_view("a\0b", 3)).Value());
}

TEST(Pattern, OneCompiledPatternServesSeveralThreads)
{
    const Pattern mail = Compiled(R"(^[\p{L}.]+@[a-z]+\.[a-z]{2,4}$)");
    // One int per thread, so no two threads write the same element. A vector<bool> packs its bits
    // together and would not allow that.
    std::vector<int> found(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < found.size(); ++t)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
            {
                found[t] += mail.Find(i % 2 == 0 ? "zoë@example.org" : "no mail").ValueOr(false) ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Half of the 200 rounds use the matching address, which gives 100 per thread. The joins come
    // first, so the counts are final.
    EXPECT_EQ(found, std::vector<int>(4, 100));
}

TEST(Pattern, AMovedPatternKeepsItsExpressionAndMatches)
{
    Pattern original = Compiled("^x+$");
    Pattern moved = std::move(original);
    EXPECT_EQ(moved.Expression(), "^x+$");
    EXPECT_TRUE(moved.Find("xxx").Value());
}

} // namespace
