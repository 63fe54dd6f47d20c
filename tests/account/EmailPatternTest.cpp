#include "classic_menu/UIManager.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct EmailCase
{
    std::string text;
    bool valid;
    // Printed when the verdict is wrong, as the test's name carries just a number.
    const char* why;
};

void PrintTo(const EmailCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"' << (c.valid ? " (valid: " : " (refused: ") << c.why << ")";
}

// What the app's pattern accepts, case by case: a word character is a letter of any script, a
// combining mark (Mn), a decimal digit (Nd) or a connector punctuation (Pc), and nothing else.
const std::vector<EmailCase>& EmailCases()
{
    // Bytes that matter are written as hex escapes, so that no editor can normalise or repair
    // them. The undertie case is split into two literals because 'b' is a hex digit and would
    // otherwise be read as part of the escape before it.
    static const std::vector<EmailCase> cases {
        // Plain addresses
        { "kid@example.org", true, "the common shape" },
        { "a.b.c@mail.school.edu", true,
          "dots in the local part, two dots in the domain, three letters last" },
        { "first_last@example.info", true, "'_' is a connector punctuation; four letters last" },
        { "-a@b.co", true, "the local part may begin with a hyphen" },
        { "a-b.@x-y.io", true, "hyphens and a trailing dot in the local part, a hyphen in a label" },
        { "...@b.co", true, "a local part of dots alone" },
        { "A@B.CO", true, "capitals in the last label" },
        // Non-ASCII addresses
        { "josé@correo.es", true, "a precomposed letter" },
        { "Zoë.Ångström@exämple.com", true, "letters outside ASCII in the local part and a label" },
        { "jose\xCC\x81@correo.es", true, "e followed by a combining acute accent (Mn)" },
        { "日本語@例え.jp", true, "letters of another script" },
        { "user٣@x.io", true, "an Arabic-Indic digit (Nd)" },
        { "a\xE2\x80\xBF"
          "b@x.io",
          true, "U+203F undertie, a connector punctuation (Pc)" },
        { "１２@x.io", true, "fullwidth digits are decimal digits" },
        { "\xF0\x9D\x90\x80@x.io", true, "a letter beyond the first plane (mathematical bold A)" },
        { "कमला@x.in", false, "a spacing mark (Mc, U+093E) is not a word character" },
        { "ⅻ@x.io", false, "a letter number (Nl) is not a decimal digit" },
        { "a²@x.io", false, "a superscript digit (No) is not a decimal digit" },
        { "josé@correo.españa", false, "the last label takes ASCII letters only" },
        { "a@b.１２", false, "the last label takes ASCII digits only" },
        // The last label
        { "a@b", false, "a domain without a dot" },
        { "a@b.c", false, "one letter last" },
        { "a@b.abcde", false, "five letters last" },
        { "a@b.123", true, "digits last" },
        { "a@b.1234", false, "four digits last" },
        { "a@1.2.3.4", true, "digits are word characters in labels" },
        { "a@b.co]", true, "a closing bracket may end the address" },
        { "a@b.co]]", false, "one bracket at most" },
        // Bracketed addresses
        { "a@[10.0.0.1]", true, "an address in brackets" },
        { "a@[10.0.0.1", true, "the closing bracket is optional" },
        { "a@[1000.0.0.1]", false, "four digits in a bracketed part" },
        { "a@[10.0.1]", false, "three numbers are too few in brackets" },
        // Characters outside the classes
        { "a b@c.de", false, "a space" },
        { "a+tag@c.de", false, "'+' is no word character" },
        { "a@@b.co", false, "two at signs" },
        { "@b.co", false, "an empty local part" },
        { "a@.co", false, "an empty label" },
        { "", false, "nothing" },
        { " a@b.co", false, "a leading space" },
        // Line endings
        { "a@b.co\n", true, "'$' matches before one final line feed" },
        { "a@b.co\n\n", false, "but not before two" },
        { "a@b.c\n", false, "a line feed does not mend a one-letter last label" },
        { "a@b.co\r\n", false, "a carriage return is a character like any other" },
        { "a@b.co\nx", false, "text after a line feed" },
        { std::string("a@b.co\0", 7), false, "a NUL byte at the end" },
        { std::string("a\0b@c.co", 8), false, "a NUL byte inside" },
        // Not UTF-8
        { "a\xFF@b.co", false, "a byte that never occurs in UTF-8" },
        { "jos\xC3@correo.es", false, "a sequence cut short" },
        { "a@b.co\xC3\xA9\xA9", false, "a stray continuation byte" },
        { "\xC0\xAF@b.co", false, "an overlong encoding" },
        { "a\xED\xA0\x80@b.co", false, "an encoded surrogate" },
    };
    return cases;
}

class EmailPattern : public ::testing::TestWithParam<EmailCase>
{};

TEST_P(EmailPattern, MatchesExactlyWhatTheAppAccepts)
{
    const EmailCase& c = GetParam();
    EXPECT_EQ(UIManager::IsValidEmail(c.text), c.valid) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Addresses, EmailPattern, ::testing::ValuesIn(EmailCases()),
                         [](const ::testing::TestParamInfo<EmailCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(EmailPatternLength, ALongAddressIsJudgedWithoutRunningAway)
{
    // Many labels, then a last label that fails: every way of splitting them is tried and refused.
    std::string labels;
    for (int i = 0; i < 2000; ++i)
    {
        // Even turns add "ab-." and odd ones "ab--.", four and five bytes, so the 2000 labels come
        // to 9000 bytes. The repeated hyphens and dots give a backtracking matcher many places to
        // try again.
        labels += "ab-";
        labels += (i % 2 == 0) ? "." : "-.";
    }
    // The same labels are judged twice: "org" is a permitted last label, while the twelve letters
    // of "organisation" exceed the limit of four and force a refusal after the whole text has been
    // scanned.
    EXPECT_TRUE(UIManager::IsValidEmail("kid@" + labels + "org"));
    EXPECT_FALSE(UIManager::IsValidEmail("kid@" + labels + "organisation"));
    // Here the long run is in the local part, and the refusal comes from the empty domain at the
    // very end.
    EXPECT_FALSE(UIManager::IsValidEmail(std::string(20000, 'a') + "@"));
}

} // namespace
