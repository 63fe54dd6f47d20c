/*
 * Runs the camera inputs against files made on the spot: a folder of pictures and motion-JPEG
 * videos. The folder test writes good and bad pictures, opens the folder as a camera and checks
 * both the order of the frames read and the warnings a TestWorld captured. The video test builds
 * an AVI byte by byte, from chunks nested in lists, so that its headers can state a frame size the
 * test picks, and opens it through the capture module. The files lie in temporary folders and must
 * be complete before a camera opens them.
 */
#include "../CraftedJpeg.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/CaptureModule.h"
#include "platform/tracking/FramePictures.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kModule = SG_CAPTURE_MODULE_FILE;

engine::Texture Plain(int width, int height, uint8_t grey)
{
    engine::Texture picture;
    picture.width = width;
    picture.height = height;
    // Widening before the multiplication keeps the byte count out of int arithmetic. The fourth
    // byte of each pixel gets the grey value too, so these pictures are not opaque.
    picture.pixels.assign(size_t(width) * height * 4, grey);
    return picture;
}

size_t CountContaining(engine::testing::TestWorld& world, std::string_view text)
{
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    size_t count = 0;
    for (const std::string& line : world.Log().Texts())
    {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// One unreadable picture among good ones (one that would hold the app for minutes each time it
// came round) is passed over, with one warning, and the others play in their order.
TEST(CameraInputTest, AFolderWithOneBadPicturePlaysTheRest)
{
    engine::testing::TempFolder folder("camera-folder");
    ASSERT_TRUE(engine::WriteFramePicture(Plain(32, 24, 40), folder / "a.png"));
    // Twenty thousand scans: refused by the decoder, and then never decoded again.
    const engine::Texture small = Plain(32, 24, 90);
    const std::vector<uint8_t> scans = engine::testing::WithScanRepeated(
        engine::testing::CraftJpeg({ 32, 24, &small.pixels }, engine::testing::JpegScans::Progressive),
        20000);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disc
    // before the folder is opened.
    std::ofstream(folder / "b.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(scans.data()), std::streamsize(scans.size()));
    ASSERT_TRUE(engine::WriteFramePicture(Plain(32, 24, 200), folder / "c.jpg"));
    engine::testing::TestWorld world; // captures the log
    auto camera = engine::OpenImageFolder(folder.Path());
    ASSERT_TRUE(camera) << camera.Error();
    std::vector<std::string> played;
    // Six reads go round the two good pictures three times, so a warning given on each round would
    // be counted three times below.
    for (int i = 0; i < 6; ++i)
    {
        auto frame = camera.Value()->Read(i);
        ASSERT_TRUE(frame) << "read " << i << ": " << frame.Error();
        played.push_back(frame.Value().image->name);
    }
    EXPECT_EQ(played, (std::vector<std::string> { "a", "c", "a", "c", "a", "c" }));
    EXPECT_EQ(CountContaining(world, "b.jpg (more than 100 scans)"), 1u);
    EXPECT_EQ(CountContaining(world, "plays on without it"), 1u);

    // With every picture gone bad, the folder fails (and the tracker changes to the virtual camera).
    std::filesystem::resize_file(folder / "a.png", 10);
    std::filesystem::resize_file(folder / "c.jpg", 10);
    // The camera opened earlier is used again, so this read fails only if it notices that the
    // files changed on disc.
    auto none = camera.Value()->Read(7);
    ASSERT_FALSE(none);
    EXPECT_NE(none.Error().find("no picture in the folder"), std::string::npos) << none.Error();
}

// --- A motion-JPEG video made here: an AVI file of JPEG frames whose headers claim any size.

void Put32(std::string& out, uint32_t value)
{
    out.append(reinterpret_cast<const char*>(&value), 4);
}

void Put16(std::string& out, uint16_t value)
{
    out.append(reinterpret_cast<const char*>(&value), 2);
}

// The size field counts the body without the padding byte: a body of 3 bytes is stored as size 3
// but takes 4 + 4 + 3 + 1 = 12 bytes. The id must have at least four characters, as exactly four
// are copied.
std::string Chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    Put32(out, uint32_t(body.size()));
    out += body;
    if (body.size() % 2 != 0)
    {
        out += '\0';
    }
    return out;
}

std::string List(const char* type, const std::string& body)
{
    // The type counts as part of the list's body, so the stored size is 4 more than that of the
    // chunks inside.
    return Chunk("LIST", std::string(type, 4) + body);
}

void WriteMjpegAvi(const std::filesystem::path& file, int width, int height, int frames)
{
    const std::vector<uint8_t> grey =
        engine::testing::CraftJpeg({ width, height }, engine::testing::JpegScans::Sequential, 50);
    const std::string jpeg(grey.begin(), grey.end());
    std::string avih;
    // 40000 microseconds a frame is 25 frames a second, which agrees with the 1 and 25 in the
    // stream header below.
    for (uint32_t value : { 40000u, 0u, 0u, 0x10u, uint32_t(frames), 0u, 1u, uint32_t(jpeg.size()),
                            uint32_t(width), uint32_t(height), 0u, 0u, 0u, 0u })
    {
        Put32(avih, value);
    }
    std::string strh = "vidsMJPG";
    for (uint32_t value :
         { 0u, 0u, 0u, 1u, 25u, 0u, uint32_t(frames), uint32_t(jpeg.size()), 0xFFFFFFFFu, 0u })
    {
        Put32(strh, value);
    }
    for (int16_t value : { int16_t(0), int16_t(0), int16_t(width), int16_t(height) })
    {
        Put16(strh, uint16_t(value));
    }
    std::string strf;
    // The format block states its own length: 40 bytes, the sum of all fields written up to the
    // end of the loop below.
    Put32(strf, 40);
    Put32(strf, uint32_t(width));
    Put32(strf, uint32_t(height));
    Put16(strf, 1);
    Put16(strf, 24);
    strf += "MJPG";
    for (uint32_t value : { uint32_t(width) * uint32_t(height) * 3, 0u, 0u, 0u, 0u })
    {
        Put32(strf, value);
    }
    const std::string header =
        List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    std::string movi;
    std::string index;
    for (int i = 0; i < frames; ++i)
    {
        index += "00dc";
        Put32(index, 0x10);
        // Offsets count from the list's type, so the first frame is at 4. This must be taken
        // before the frame is appended, or each entry would point at the next frame.
        Put32(index, uint32_t(4 + movi.size()));
        Put32(index, uint32_t(jpeg.size()));
        movi += Chunk("00dc", jpeg);
    }
    const std::string body = "AVI " + header + List("movi", movi) + Chunk("idx1", index);
    std::ofstream(file, std::ios::binary) << Chunk("RIFF", body);
}

// A video of 16000 x 16000 frames, a few megabytes on disc, asked for gigabytes; the same file with
// frames of an ordinary size plays.
TEST(CameraInputTest, AVideoOfHugeFramesIsRefusedAndAnOrdinaryOnePlays)
{
    engine::testing::TempFolder folder("camera-video");
    auto module = engine::CaptureModule::Load(kModule);
    ASSERT_TRUE(module) << module.Error();

    WriteMjpegAvi(folder / "ordinary.avi", 64, 48, 3);
    auto ordinary = module.Value()->OpenVideo(folder / "ordinary.avi");
    ASSERT_TRUE(ordinary) << ordinary.Error();
    auto frame = ordinary.Value()->Read(0);
    ASSERT_TRUE(frame) << frame.Error();
    EXPECT_EQ(frame.Value().image->width, 64);
    EXPECT_EQ(frame.Value().image->height, 48);

    // 16000 x 16000 is 256,000,000 pixels, about a gigabyte at four bytes each.
    WriteMjpegAvi(folder / "huge.avi", 16000, 16000, 2);
    auto huge = module.Value()->OpenVideo(folder / "huge.avi");
    ASSERT_FALSE(huge) << "refused when opened, before a frame is read";
    EXPECT_NE(huge.Error().find("frames of 16000 x 16000 pixels, over the cap"), std::string::npos)
        << huge.Error();
}

} // namespace
