/*
 * Reads a known text back out of QR pictures: from a bare code, from a code pasted into a larger
 * grey photo, and through the viewer device scanning the data folder. One payload string serves
 * these tests, so the numbers the viewer reports at the end, 95 and 0.062, are the ones written in
 * it.
 */
#include "platform/tracking/QrCodeReader.h"

#include "platform/testing/ContentFixtures.h"
#include "platform/testing/QrCodes.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/ViewerDevice.h"

#include <gtest/gtest.h>

namespace {

const std::string kCode = "SGVIEWER fov=95 lens=0.062";

TEST(QrCodeReaderTest, ReadsWhatACodeHoldsAndNothingFromAPictureWithout)
{
    engine::Texture code = engine::testing::MakeQrCode(kCode);
    ASSERT_GT(code.width, 0);
    EXPECT_EQ(engine::ReadQrCode(code), kCode);

    engine::Texture blank = code;
    // White in every channel at the same size: the picture stays well formed, so only the lack of
    // a code can explain the empty result.
    std::fill(blank.pixels.begin(), blank.pixels.end(), 255);
    EXPECT_EQ(engine::ReadQrCode(blank), std::nullopt);
    EXPECT_EQ(engine::ReadQrCode(engine::Texture {}), std::nullopt) << "an empty picture";
}

// A photo of the code sheet: the code small and off-centre on a grey page, found by the reader.
TEST(QrCodeReaderTest, FindsACodeAnywhereInALargerPicture)
{
    engine::Texture code = engine::testing::MakeQrCode(kCode, 3);
    engine::Texture photo;
    photo.width = 640;
    photo.height = 480;
    photo.pixels.assign(size_t(photo.width) * photo.height * 4, 170);
    // The code is pasted with its corner at column 300, row 90. A wider one would wrap into the
    // next photo row, and a taller one would write past the buffer.
    ASSERT_LT(code.width + 300, photo.width);
    ASSERT_LT(code.height + 90, photo.height);
    for (int y = 0; y < code.height; ++y)
    {
        // Four bytes per pixel: code row 0 lands at byte (90 * 640 + 300) * 4 = 231600 of the
        // photo.
        std::copy_n(code.pixels.begin() + ptrdiff_t(y) * code.width * 4, code.width * 4,
                    photo.pixels.begin() + (ptrdiff_t(y + 90) * photo.width + 300) * 4);
    }
    EXPECT_EQ(engine::ReadQrCode(photo), kCode);
}

TEST(QrCodeReaderTest, TheViewerScanReadsTheCodePictureLaidInTheDataFolder)
{
    engine::testing::TestWorld world;
    auto* viewer = world.GetRuntime().GetFacility<engine::ViewerDevice>();
    ASSERT_NE(viewer, nullptr) << "a standard facility";
    EXPECT_FALSE(viewer->HasStoredParameters());
    viewer->StartScan();
    world.Play(2);
    EXPECT_TRUE(viewer->IsScanning()) << "nothing to read yet";

    engine::Texture code = engine::testing::MakeQrCode(kCode, 6);
    ASSERT_TRUE(engine::testing::WriteRgbaPng(world.DataPath() / "viewer-code.png", code.width, code.height,
                                              code.pixels)
                    .IsOk());
    world.Play(1);
    ASSERT_TRUE(viewer->HasNewParameters());
    viewer->ReloadParameters();
    EXPECT_FLOAT_EQ(viewer->Parameters().fieldOfViewDegrees, 95);
    EXPECT_FLOAT_EQ(viewer->Parameters().lensDistanceMeters, 0.062f);
    EXPECT_TRUE(std::filesystem::is_regular_file(world.DataPath() / "viewer-parameters.txt"))
        << "kept for the next run";
}

} // namespace
