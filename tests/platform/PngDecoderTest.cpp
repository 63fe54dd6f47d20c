/*
 * Writes small pictures to PNG files in a temporary folder, decodes them again and compares the
 * result with the expected RGBA bytes. A table function pairs each in-memory picture with the
 * pixels it must decode to, and one test walks that table, so covering another layout takes only
 * another entry. A second test starts from one well-formed file, derives broken versions of its
 * bytes and requires every decode to fail with a reason.
 */
#include "platform/media/PngDecoder.h"

#include "platform/storage/FileText.h"
#include "platform/testing/ContentFixtures.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::testing::PngLayout;
using engine::testing::PngPicture;
using Rgba = std::vector<std::uint8_t>;

struct LayoutCase
{
    // Serves as the failure trace and, with ".png" added, as the file name, so it must not contain
    // a path separator.
    std::string label;
    PngPicture png;
    // Expected pixels, RGBA, row by row.
    Rgba expected;
};

// Rows hold the packed sample bytes as PNG stores them, so their length follows from layout and
// depth: four 2-bit grey pixels fill one byte, one 16-bit RGBA pixel takes eight. Transparent
// colour, palette and interlacing keep their defaults here; callers set them on the returned
// picture.
PngPicture Picture(int width, int height, PngLayout layout, int bitDepth,
                   std::vector<std::vector<std::uint8_t>> rows)
{
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.layout = layout;
    picture.bitDepth = bitDepth;
    picture.rows = std::move(rows);
    return picture;
}

std::vector<LayoutCase> LayoutCases()
{
    std::vector<LayoutCase> cases;
    // 1-bit grey, 3 pixels wide: 1 0 1 packed high bit first.
    cases.push_back({ "grey1",
                      Picture(3, 1, PngLayout::Grey, 1, { { 0b1010'0000 } }),
                      { 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255 } });
    // 2-bit grey: levels 0..3 scale to 0, 85, 170, 255.
    cases.push_back({ "grey2",
                      Picture(4, 1, PngLayout::Grey, 2, { { 0b00'01'10'11 } }),
                      { 0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255 } });
    cases.push_back({ "grey8 two rows",
                      Picture(1, 2, PngLayout::Grey, 8, { { 10 }, { 200 } }),
                      { 10, 10, 10, 255, 200, 200, 200, 255 } });
    // Each 16-bit sample is two bytes, high byte first. Both bytes are equal on purpose: 0x8080
    // gives 128 whether the decoder keeps the high byte or divides by 257, so the case does not
    // depend on the rounding method.
    cases.push_back({ "grey16",
                      Picture(2, 1, PngLayout::Grey, 16, { { 0x80, 0x80, 0xFF, 0xFF } }),
                      { 128, 128, 128, 255, 255, 255, 255, 255 } });
    {
        PngPicture picture = Picture(2, 1, PngLayout::Grey, 8, { { 7, 9 } });
        picture.hasTransparentColour = true;
        // A grey picture uses just the first component. The pixel of level 7 matches and gets
        // alpha 0 but keeps its colour; level 9 stays opaque.
        picture.transparentColour = { 7, 0, 0 };
        cases.push_back({ "grey8 with a transparent colour", picture, { 7, 7, 7, 0, 9, 9, 9, 255 } });
    }
    cases.push_back(
        { "grey alpha 8", Picture(1, 1, PngLayout::GreyAlpha, 8, { { 60, 128 } }), { 60, 60, 60, 128 } });
    cases.push_back({ "grey alpha 16",
                      Picture(1, 1, PngLayout::GreyAlpha, 16, { { 0x3C, 0x3C, 0xFF, 0xFF } }),
                      { 60, 60, 60, 255 } });
    cases.push_back({ "rgb8",
                      Picture(2, 1, PngLayout::Rgb, 8, { { 1, 2, 3, 250, 251, 252 } }),
                      { 1, 2, 3, 255, 250, 251, 252, 255 } });
    cases.push_back({ "rgb16",
                      Picture(1, 1, PngLayout::Rgb, 16, { { 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80 } }),
                      { 255, 0, 128, 255 } });
    {
        PngPicture picture = Picture(2, 1, PngLayout::Rgb, 8, { { 1, 2, 3, 4, 5, 6 } });
        picture.hasTransparentColour = true;
        // The second pixel equals this colour in all three channels, so its alpha becomes 0 while
        // 4, 5, 6 stay in place.
        picture.transparentColour = { 4, 5, 6 };
        cases.push_back({ "rgb8 with a transparent colour", picture, { 1, 2, 3, 255, 4, 5, 6, 0 } });
    }
    cases.push_back({ "rgba8", Picture(1, 1, PngLayout::Rgba, 8, { { 9, 8, 7, 6 } }), { 9, 8, 7, 6 } });
    cases.push_back(
        { "rgba16",
          Picture(1, 1, PngLayout::Rgba, 16, { { 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80 } }),
          { 255, 0, 0, 128 } });
    {
        // 4-bit palette of three entries, the second half transparent: pixels 2 0 1.
        PngPicture picture = Picture(3, 1, PngLayout::Palette, 4, { { 0x20, 0x10 } });
        picture.palette = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 } };
        // Shorter than the palette: an entry without an alpha value is opaque. Index 2 therefore
        // gives blue at 255, index 0 red at 255 and index 1 green at 128.
        picture.paletteAlpha = { 255, 128 };
        cases.push_back(
            { "palette4 with alpha", picture, { 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 128 } });
    }
    {
        // Interlaced rows come back in their place, not in pass order.
        std::vector<std::vector<std::uint8_t>> rows;
        Rgba expected;
        // Nine is one more than the 8 by 8 block that PNG interlacing repeats, so the picture runs
        // over into neighbouring blocks that are only partly filled.
        for (int y = 0; y < 9; ++y)
        {
            std::vector<std::uint8_t> row;
            for (int x = 0; x < 9; ++x)
            {
                // Runs from 0 to 80, so it fits a byte and no two pixels are alike; a misplaced
                // pixel shows up. At x 3, y 2 it is 21, and the second channel is 234.
                const auto value = static_cast<std::uint8_t>(y * 9 + x);
                row.insert(row.end(), { value, static_cast<std::uint8_t>(255 - value), 7, 255 });
                expected.insert(expected.end(), { value, static_cast<std::uint8_t>(255 - value), 7, 255 });
            }
            rows.push_back(row);
        }
        PngPicture picture = Picture(9, 9, PngLayout::Rgba, 8, rows);
        picture.interlaced = true;
        cases.push_back({ "rgba8 interlaced", picture, expected });
    }
    return cases;
}

TEST(PngDecoderTest, EveryLayoutBecomesStraightRgba8TopRowFirst)
{
    engine::testing::TempFolder folder("png");
    for (const LayoutCase& testCase : LayoutCases())
    {
        SCOPED_TRACE(testCase.label);
        const auto file = folder / (testCase.label + ".png");
        ASSERT_TRUE(engine::testing::WritePng(file, testCase.png).IsOk());
        engine::Result<engine::Texture> decoded = engine::DecodePngFile(file);
        ASSERT_TRUE(decoded.IsOk()) << decoded.Error();
        EXPECT_EQ(decoded.Value().width, testCase.png.width);
        EXPECT_EQ(decoded.Value().height, testCase.png.height);
        // Comparing whole vectors checks the byte count as well as the values. Colour must not be
        // multiplied by alpha: grey 60 at alpha 128 stays 60.
        EXPECT_EQ(decoded.Value().pixels, testCase.expected);
    }
}

TEST(PngDecoderTest, DamagedFilesFailWithAReason)
{
    engine::testing::TempFolder folder("png");
    ASSERT_TRUE(
        engine::testing::WriteRgbaPng(folder / "whole.png", 64, 64, engine::testing::PageTextPixels(64, 64))
            .IsOk());
    engine::Result<std::string> read = engine::ReadWholeFile(folder / "whole.png");
    ASSERT_TRUE(read.IsOk());
    const std::string& whole = read.Value();
    std::string flipped = whole;
    // XOR with a non-zero mask is sure to change the byte. The file keeps its length, so only the
    // content can give the damage away.
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x5A);
    const std::vector<std::pair<std::string, std::string>> damaged {
        { "empty", "" },
        { "text", "this is not a picture" },
        { "signature only", whole.substr(0, 8) },
        { "cut in the pixel data", whole.substr(0, whole.size() / 2) },
        { "a flipped byte in the pixel data", flipped },
    };
    for (const auto& [label, bytes] : damaged)
    {
        SCOPED_TRACE(label);
        const auto file = folder / (label + ".png");
        ASSERT_TRUE(engine::testing::WriteBytes(file, bytes).IsOk());
        engine::Result<engine::Texture> decoded = engine::DecodePngFile(file);
        EXPECT_FALSE(decoded.IsOk());
        EXPECT_FALSE(decoded.Error().empty());
    }
}

} // namespace
