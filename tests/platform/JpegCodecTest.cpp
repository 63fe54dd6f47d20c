/*
 * Encodes and decodes pictures in memory to check the codec's accuracy in both pixel layouts and
 * its refusal of bad input. A synthetic gradient is the source throughout: it is encoded and
 * compared after decoding, or its stream is patched, cut short or given repeated scans before it
 * goes to the decoder. The refusals are expected as failed results with an error text, not as
 * exceptions.
 */
#include "platform/media/JpegCodec.h"

#include "CraftedJpeg.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Red rises from 0 to 255 left to right and green from top to bottom, while blue and alpha stay
// constant. Both sides must be at least 2, because width - 1 and height - 1 are divisors. At width
// 64 the last column gives 63 * 255 / 63 = 255.
std::vector<uint8_t> Gradient(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = rgba.data() + (size_t(y) * width + x) * 4;
            pixel[0] = uint8_t(x * 255 / (width - 1));
            pixel[1] = uint8_t(y * 255 / (height - 1));
            pixel[2] = 128;
            pixel[3] = 255;
        }
    }
    return rgba;
}

TEST(JpegCodecTest, APictureComesBackCloseToWhatWentInInEitherLayout)
{
    const std::vector<uint8_t> rgba = Gradient(64, 48);
    auto encoded = engine::EncodeJpeg(rgba.data(), 64, 48, 64 * 4, engine::JpegLayout::Rgba, 95);
    ASSERT_TRUE(encoded) << encoded.Error();
    // Guards the two index reads that follow.
    ASSERT_GT(encoded.Value().size(), 2u);
    EXPECT_EQ(encoded.Value()[0], 0xFF);
    EXPECT_EQ(encoded.Value()[1], 0xD8) << "a JPEG stream";
    for (engine::JpegLayout layout : { engine::JpegLayout::Rgba, engine::JpegLayout::Bgr })
    {
        auto decoded = engine::DecodeJpeg(encoded.Value(), layout);
        ASSERT_TRUE(decoded) << decoded.Error();
        ASSERT_EQ(decoded.Value().width, 64);
        ASSERT_EQ(decoded.Value().height, 48);
        const size_t channels = layout == engine::JpegLayout::Rgba ? 4 : 3;
        ASSERT_EQ(decoded.Value().pixels.size(), 64u * 48u * channels);
        int worst = 0;
        for (size_t i = 0; i < size_t(64) * 48; ++i)
        {
            const uint8_t* in = rgba.data() + i * 4;
            const uint8_t* out = decoded.Value().pixels.data() + i * channels;
            // In BGR the first and third bytes trade places, so both layouts are compared with the
            // same RGBA source. Alpha is left out, as JPEG does not store it.
            const int red = layout == engine::JpegLayout::Rgba ? out[0] : out[2];
            const int blue = layout == engine::JpegLayout::Rgba ? out[2] : out[0];
            worst =
                std::max({ worst, std::abs(red - in[0]), std::abs(out[1] - in[1]), std::abs(blue - in[2]) });
        }
        // The coding is lossy, so the largest error of any channel is bounded rather than required
        // to be zero.
        EXPECT_LE(worst, 12) << (channels == 4 ? "RGBA" : "BGR");
    }
}

// A camera picture from a folder is whatever the folder holds: a damaged file is one failure,
// and a header claiming a huge picture is refused before its rows are allocated.
TEST(JpegCodecTest, DamagedOrHugeHeadersAreRefusedWithoutTakingTheirMemory)
{
    const std::vector<uint8_t> rgba = Gradient(32, 32);
    auto encoded = engine::EncodeJpeg(rgba.data(), 32, 32, 32 * 4, engine::JpegLayout::Rgba, 90);
    ASSERT_TRUE(encoded);
    std::vector<uint8_t> huge = encoded.Value();
    size_t frame = 0;
    // The search starts after the two-byte start-of-image marker, so a frame of 0 can only mean
    // that nothing was found. The bound keeps frame + 8, the last byte patched below, inside the
    // buffer.
    for (size_t i = 2; i + 9 < huge.size(); ++i)
    {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0)
        {
            frame = i;
            break;
        }
    }
    ASSERT_NE(frame, 0u) << "a baseline frame header";
    // Height and width follow the marker, its length and the sample precision: 60000 × 60000.
    huge[frame + 5] = 0xEA;
    // The bytes EA 60 are 60000 with the high byte first: 234 * 256 + 96.
    huge[frame + 6] = 0x60;
    huge[frame + 7] = 0xEA;
    huge[frame + 8] = 0x60;
    auto refused = engine::DecodeJpeg(huge, engine::JpegLayout::Rgba);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("60000 x 60000"), std::string::npos) << refused.Error();

    // Three kinds of damage: a stream that begins properly and then stops, bytes without a start
    // marker, and no bytes at all.
    const std::vector<uint8_t> cut(encoded.Value().begin(), encoded.Value().begin() + 20);
    const std::vector<uint8_t> noise(500, 0x5A);
    for (const std::vector<uint8_t>& damaged : { cut, noise, std::vector<uint8_t> {} })
    {
        auto decoded = engine::DecodeJpeg(damaged, engine::JpegLayout::Rgba);
        EXPECT_FALSE(decoded) << damaged.size() << " bytes";
        EXPECT_FALSE(decoded.Error().empty());
    }
    EXPECT_FALSE(engine::EncodeJpeg(nullptr, 32, 32, 128, engine::JpegLayout::Rgba, 90)) << "no pixels";
    // 32 RGBA pixels take 128 bytes, so a stride of 64 cannot hold a row.
    EXPECT_FALSE(engine::EncodeJpeg(rgba.data(), 32, 32, 64, engine::JpegLayout::Rgba, 90))
        << "rows too short";
}

// Twenty thousand scans in a file of a few hundred kilobytes held the app for minutes, once for
// every frame of a picture-folder camera; an ordinary progressive picture still decodes.
TEST(JpegCodecTest, APictureOfTwentyThousandScansIsRefusedAndAnOrdinaryProgressiveOneDecodes)
{
    const std::vector<uint8_t> rgba = Gradient(64, 48);
    const std::vector<uint8_t> progressive =
        engine::testing::CraftJpeg({ 64, 48, &rgba }, engine::testing::JpegScans::Progressive);
    auto ordinary = engine::DecodeJpeg(progressive, engine::JpegLayout::Rgba);
    ASSERT_TRUE(ordinary) << ordinary.Error();
    EXPECT_EQ(ordinary.Value().width, 64);
    // Repeated scans are legal in themselves: twenty more must still decode, so that only the
    // number of them leads to the refusal below.
    auto fewMore =
        engine::DecodeJpeg(engine::testing::WithScanRepeated(progressive, 20), engine::JpegLayout::Rgba);
    EXPECT_TRUE(fewMore) << "a few repeated scans are within the cap: " << fewMore.Error();

    const std::vector<uint8_t> crafted = engine::testing::WithScanRepeated(progressive, 20000);
    auto refused = engine::DecodeJpeg(crafted, engine::JpegLayout::Rgba);
    ASSERT_FALSE(refused) << crafted.size() << " bytes decoded";
    // The text is built from the constant, so the cap may change without touching this line, as
    // long as it stays between the scan counts of the two streams above.
    EXPECT_EQ(refused.Error(), "more than " + std::to_string(engine::kMaxJpegScans) + " scans");
}

} // namespace
