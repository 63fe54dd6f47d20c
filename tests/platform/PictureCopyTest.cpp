#include "platform/render/PictureCopy.h"

#include "DrawingFixtures.h"
#include "platform/render/RenderDevice.h"
#include "platform/testing/Screenshot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using engine::Color;
using engine::Rect;
using engine::RenderDevice;
using engine::Texture;

using sgtest::Pattern;

struct CopyCase
{
    const char* name;
    int sourceWidth;
    int sourceHeight;
    Rect uv;
    // Painter coordinates: origin bottom left.
    Rect rect;
    // Empty: the whole target.
    Rect clip;
    Color color { Color::White() };
    uint8_t alpha { 255 };
};

std::ostream& operator<<(std::ostream& out, const CopyCase& c)
{
    return out << c.name;
}

constexpr int kWidth = 37;
constexpr int kHeight = 23;

Texture Draw(const CopyCase& c, bool direct)
{
    return sgtest::DrawBetweenFills(kWidth, kHeight, direct, [&](RenderDevice& device) {
        device.SetClip(c.clip);
        device.DrawImage(Pattern(c.sourceWidth, c.sourceHeight, c.alpha), c.rect, c.uv, c.color);
    });
}

class PictureCopyTest : public ::testing::TestWithParam<CopyCase>
{};

// The straight copy draws what the renderer's own copy draws, pixel for pixel.
TEST_P(PictureCopyTest, DrawsWhatTheRendererDraws)
{
    const CopyCase& c = GetParam();
    Texture renderer = Draw(c, false);
    Texture direct = Draw(c, true);
    engine::testing::ImageDifference difference = engine::testing::Screenshot::Compare(direct, renderer, 0);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_EQ(difference.differingPixels, 0)
        << "largest channel difference " << difference.largestChannelDelta;
}

const Rect kWhole { 0, 0, 1, 1 };

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCopyTest,
    ::testing::Values(
        CopyCase { "same_size_odd", 7, 5, kWhole, { 3, 2, 7, 5 }, {} },
        CopyCase { "enlarged_by_an_odd_ratio", 7, 5, kWhole, { 4, 3, 15, 11 }, {} },
        // A 4:3 camera picture fitted into a wide frame: bars of the clear colour either side.
        CopyCase { "letterboxed", 16, 12, kWhole, { 6.5f, 0, 24, 18 }, {} },
        CopyCase { "made_smaller", 13, 9, kWhole, { 2, 2, 5, 4 }, {} },
        CopyCase { "fractional_rectangle", 11, 8, kWhole, { 3.6f, 2.3f, 10.7f, 7.2f }, {} },
        CopyCase { "part_of_the_picture", 20, 16, { 0.25f, 0.25f, 0.5f, 0.5f }, { 1, 1, 30, 20 }, {} },
        CopyCase { "beyond_the_target", 30, 20, kWhole, { -7, -5, 36, 24 }, {} },
        // One eye of a stereo frame: the whole-size picture cut at the middle.
        CopyCase { "clipped_to_the_left_eye", 37, 23, kWhole, { 0, 0, 37, 23 }, { 0, 0, 18, 23 } },
        CopyCase { "clipped_to_the_right_eye", 37, 23, kWhole, { 18, 0, 37, 23 }, { 18, 0, 19, 23 } },
        // Not copied straight: blended, tinted or faded, it goes through the renderer.
        CopyCase { "see_through", 9, 7, kWhole, { 3, 3, 18, 14 }, {}, Color::White(), 128 },
        CopyCase { "tinted", 9, 7, kWhole, { 3, 3, 18, 14 }, {}, { 1, 0.5f, 0.5f, 1 } },
        CopyCase { "faded", 9, 7, kWhole, { 3, 3, 18, 14 }, {}, { 1, 1, 1, 0.5f } }),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// The bars beside a fitted picture keep what was under them, and the picture's edge columns are
// its own edge texels.
TEST(PictureCopy, LetterboxEdgesAreThePicturesOwnEdges)
{
    auto picture = Pattern(4, 3);
    std::vector<uint32_t> frame(12 * 3, 0xFF000000u);
    engine::PixelTarget target { frame.data(), 12, 3, 12 };
    engine::CopyPicture(*picture, { 0, 0, 4, 3 }, target, { 2, 0, 8, 3 }, { 0, 0, 12, 3 });
    auto expected = [&](int x, int y) {
        const uint8_t* texel = &picture->pixels[static_cast<size_t>(y * 4 + x) * 4];
        return 0xFF000000u | uint32_t(texel[0]) << 16 | uint32_t(texel[1]) << 8 | uint32_t(texel[2]);
    };
    for (int y = 0; y < 3; ++y)
    {
        EXPECT_EQ(frame[static_cast<size_t>(y * 12 + 1)], 0xFF000000u);
        EXPECT_EQ(frame[static_cast<size_t>(y * 12 + 2)], expected(0, y));
        EXPECT_EQ(frame[static_cast<size_t>(y * 12 + 9)], expected(3, y));
        EXPECT_EQ(frame[static_cast<size_t>(y * 12 + 10)], 0xFF000000u);
    }
}

// A picture written again in place and marked changed is looked at again: now see-through, it is
// blended over what is below instead of copied.
TEST(PictureCopy, PictureChangedInPlaceIsLookedAtAgain)
{
    auto device = RenderDevice::CreateOffscreen(8, 8).Value();
    auto picture = Pattern(8, 8);
    auto draw = [&](uint64_t revision) {
        device->BeginFrame({ 1, 0, 0, 1 });
        device->DrawImage(picture, { 0, 0, 8, 8 }, kWhole, Color::White(), revision);
        Texture frame = device->ReadPixels().Value();
        device->EndFrame();
        return std::vector<uint8_t>(frame.pixels.begin(), frame.pixels.begin() + 4);
    };
    EXPECT_EQ(draw(0), std::vector<uint8_t>(picture->pixels.begin(), picture->pixels.begin() + 4));
    for (size_t alpha = 3; alpha < picture->pixels.size(); alpha += 4)
    {
        picture->pixels[alpha] = 0;
    }
    EXPECT_EQ(draw(1), (std::vector<uint8_t> { 255, 0, 0, 255 }));
}

TEST(PictureCopy, AnySeeThroughTexelMakesThePictureSeeThrough)
{
    auto picture = Pattern(5, 5);
    EXPECT_TRUE(engine::IsOpaque(*picture));
    picture->pixels[4 * 17 + 3] = 254;
    EXPECT_FALSE(engine::IsOpaque(*picture));
}

// Several pictures in one frame, one see-through and one opaque, drawn in turn over many frames:
// each keeps its own answer (a memory of one picture would copy the see-through one as opaque).
TEST(PictureCopy, EachOfSeveralPicturesIsCopiedOrBlendedByItsOwnTexels)
{
    auto device = RenderDevice::CreateOffscreen(8, 4).Value();
    auto opaque = Pattern(4, 4);
    auto seeThrough = Pattern(4, 4);
    for (size_t alpha = 3; alpha < seeThrough->pixels.size(); alpha += 4)
    {
        seeThrough->pixels[alpha] = 0;
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        device->BeginFrame({ 1, 0, 0, 1 });
        device->DrawImage(opaque, { 0, 0, 4, 4 }, kWhole, Color::White(), 0);
        device->DrawImage(seeThrough, { 4, 0, 4, 4 }, kWhole, Color::White(), 0);
        Texture shot = device->ReadPixels().Value();
        device->EndFrame();
        const size_t right = 4 * 4;
        EXPECT_EQ(std::vector<uint8_t>(shot.pixels.begin(), shot.pixels.begin() + 4),
                  std::vector<uint8_t>(opaque->pixels.begin(), opaque->pixels.begin() + 4))
            << frame;
        EXPECT_EQ(std::vector<uint8_t>(shot.pixels.begin() + right, shot.pixels.begin() + right + 4),
                  (std::vector<uint8_t> { 255, 0, 0, 255 }))
            << "frame " << frame << ": the see-through picture leaves the red below";
    }
}

Texture Plain(int width, int height, std::vector<std::vector<uint8_t>> texels)
{
    Texture picture { "plain", width, height, {} };
    for (const auto& texel : texels)
    {
        picture.pixels.insert(picture.pixels.end(), texel.begin(), texel.end());
    }
    return picture;
}

struct ShrinkCase
{
    const char* name;
    Texture source;
    int width;
    int height;
    std::vector<uint8_t> expected;
};

class ShrinkPictureTest : public ::testing::TestWithParam<ShrinkCase>
{};

TEST_P(ShrinkPictureTest, EachTexelIsTheAverageOfTheBoxItCovers)
{
    const ShrinkCase& c = GetParam();
    Texture shrunk = engine::ShrinkPicture(c.source, c.width, c.height);
    EXPECT_EQ(shrunk.width, c.expected.empty() ? c.source.width : c.width);
    EXPECT_EQ(shrunk.pixels, c.expected.empty() ? c.source.pixels : c.expected);
}

const uint8_t W = 255;

INSTANTIATE_TEST_SUITE_P(
    Cases, ShrinkPictureTest,
    ::testing::Values(
        // Two by two into one: the mean of black and white stripes is grey.
        ShrinkCase { "half",
                     Plain(2, 2, { { 0, 0, 0, W }, { W, W, W, W }, { 0, 0, 0, W }, { W, W, W, W } }),
                     1,
                     1,
                     { 128, 128, 128, W } },
        // Three into two: the middle texel is shared half and half.
        ShrinkCase { "uneven",
                     Plain(3, 1, { { 0, 0, 0, W }, { 90, 90, 90, W }, { 180, 180, 180, W } }),
                     2,
                     1,
                     { 30, 30, 30, W, 150, 150, 150, W } },
        // A see-through texel lends no colour, only its lack of cover.
        ShrinkCase { "see-through", Plain(2, 1, { { W, 0, 0, W }, { 0, 0, W, 0 } }), 1, 1, { W, 0, 0, 128 } },
        // Not smaller: the source as it is.
        ShrinkCase { "same size", Plain(2, 1, { { 1, 2, 3, W }, { 4, 5, 6, W } }), 2, 1, {} },
        ShrinkCase { "no size", Plain(2, 1, { { 1, 2, 3, W }, { 4, 5, 6, W } }), 0, 1, {} }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
