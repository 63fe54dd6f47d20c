#include "platform/tracking/QrCodeReader.h"

#include "platform/testing/ContentFixtures.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/ViewerDevice.h"

#include <gtest/gtest.h>

namespace {

const std::string kCode = "SGVIEWER fov=95 lens=0.062";

TEST(QrCodeReaderTest, ReadsWhatACodeHoldsAndNothingFromAPictureWithout)
{
    engine::Texture code = engine::MakeQrCode(kCode);
    ASSERT_GT(code.width, 0);
    EXPECT_EQ(engine::ReadQrCode(code), kCode);

    engine::Texture blank = code;
    std::fill(blank.pixels.begin(), blank.pixels.end(), 255);
    EXPECT_EQ(engine::ReadQrCode(blank), std::nullopt);
    EXPECT_EQ(engine::ReadQrCode(engine::Texture {}), std::nullopt) << "an empty picture";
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

    engine::Texture code = engine::MakeQrCode(kCode, 6);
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
