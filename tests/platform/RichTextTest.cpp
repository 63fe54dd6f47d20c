/*
 * Table-driven checks of how engine::ParseRichText splits a string into styled runs and line
 * breaks, with a few direct checks of Color::FromHex. Each case pairs an input and its rich flag
 * with the exact list of runs, and one parameterised body compares the two, so text split or
 * merged differently fails even if it would read the same.
 */
#include "platform/render/RichText.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::TextRun;

struct RichCase
{
    const char* markup;
    bool rich;
    std::vector<TextRun> runs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RichCase. Failing cases are then named by their markup.
void PrintTo(const RichCase& param, std::ostream* os)
{
    *os << '"' << param.markup << '"';
}

class RichTextTest : public ::testing::TestWithParam<RichCase>
{};

TEST_P(RichTextTest, Runs)
{
    const RichCase& param = GetParam();
    EXPECT_EQ(engine::ParseRichText(param.markup, param.rich), param.runs);
}

TextRun Plain(std::string text)
{
    // Fields left out keep their defaults, so comparing with this run also proves that the parser
    // set no style.
    return TextRun { .text = std::move(text) };
}

TextRun Break()
{
    return TextRun { .lineBreak = true };
}

// Full alpha matters: both the six-digit hex form and the colour name must yield it.
const Color kRed { 1, 0, 0, 1 };

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        RichCase { "Élève", true, { Plain("Élève") } },
        RichCase { "a<b>b</b>c", true, { Plain("a"), TextRun { .text = "b", .bold = true }, Plain("c") } },
        RichCase { "<b>b<i>bi</b>i</i>",
                   true,
                   { TextRun { .text = "b", .bold = true },
                     TextRun { .text = "bi", .bold = true, .italic = true },
                     TextRun { .text = "i", .italic = true } } },
        RichCase { "<color=#FF0000>r</color>", true, { TextRun { .text = "r", .color = kRed } } },
        RichCase { "<color=#FF000080>r</color>",
                   true,
                   { TextRun { .text = "r", .color = Color::Rgba8(255, 0, 0, 128) } } },
        RichCase { "<color=red>r</color>", true, { TextRun { .text = "r", .color = kRed } } },
        RichCase { "<size=30>big</size>", true, { TextRun { .text = "big", .size = 30 } } },
        RichCase {
            "one\ntwo<br>three", true, { Plain("one"), Break(), Plain("two"), Break(), Plain("three") } },
        // Not markup: shown as written.
        RichCase { "a<u>b</u>", true, { Plain("a<u>b</u>") } },
        RichCase { "</b>x", true, { Plain("</b>x") } },
        RichCase { "<color=#12>x", true, { Plain("<color=#12>x") } },
        RichCase { "<size=big>x", true, { Plain("<size=big>x") } },
        RichCase { "1 < 2", true, { Plain("1 < 2") } }, RichCase { "<b>x</b>", false, { Plain("<b>x</b>") } },
        RichCase { "a\nb", false, { Plain("a"), Break(), Plain("b") } }));

TEST(ColorTest, FromHex)
{
    EXPECT_EQ(Color::FromHex("#00FF00"), (Color { 0, 1, 0, 1 }));
    // The # is optional, and a fourth pair of digits is alpha: 00 gives 0, where six digits give
    // 1.
    EXPECT_EQ(Color::FromHex("ff000000"), (Color { 1, 0, 0, 0 }));
    EXPECT_EQ(Color::FromHex("#GG0000"), std::nullopt);
    // Three-digit shorthand is refused, not widened to six digits.
    EXPECT_EQ(Color::FromHex("#FFF"), std::nullopt);
}

} // namespace
