/*
 * Checks how the capture module is loaded, what it plays and how its absence is handled. The built
 * module is loaded from its file and plays a picture sequence, while missing, damaged or altered
 * files must be refused with a reason that names them. The check of a captured frame's size is
 * called directly with made-up frames, so it needs no module. The last test goes through the app's
 * own way of choosing a camera, and follows a video file that cannot be opened to the virtual
 * camera that replaces it.
 */
#include "platform/tracking/CaptureModule.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/CameraSetup.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/FramePictures.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/capture/CaptureModuleApi.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::CaptureModule;

const std::filesystem::path kModule = SG_CAPTURE_MODULE_FILE;

engine::Texture Filled(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    engine::Texture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
    {
        picture.pixels[i] = red;
        picture.pixels[i + 1] = green;
        picture.pixels[i + 2] = blue;
        picture.pixels[i + 3] = 255;
    }
    return picture;
}

std::vector<int> CentreColour(const engine::Texture& frame)
{
    // For a 64 x 48 frame this is pixel 24 * 64 + 32 = 1568, at byte 6272, well inside the
    // picture.
    const size_t at = (size_t(frame.height / 2) * frame.width + frame.width / 2) * 4;
    return { frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2] };
}

void ExpectNear(const std::vector<int>& got, const std::vector<int>& wanted, const std::string& what)
{
    // The sizes must agree before the loop indexes both lists. A failed ASSERT here returns from
    // this helper only, and the calling test goes on.
    ASSERT_EQ(got.size(), wanted.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        // A margin of 6 allows for small losses in colour conversion, yet red and blue swapped
        // would be 190 off.
        EXPECT_NEAR(got[i], wanted[i], 6) << what << ", channel " << i;
    }
}

// The module the build lays beside the app plays what the capture library plays: here a numbered
// picture sequence (no device, no codec download), round and round.
TEST(CaptureModuleTest, TheBuiltModulePlaysAPictureSequenceAndStartsOverAtItsEnd)
{
    engine::testing::TempFolder clip("capture-clip");
    ASSERT_TRUE(engine::WriteFramePicture(Filled(64, 48, 220, 30, 30), clip / "frame00.png"));
    ASSERT_TRUE(engine::WriteFramePicture(Filled(64, 48, 30, 30, 220), clip / "frame01.png"));
    auto module = CaptureModule::Load(kModule);
    ASSERT_TRUE(module) << module.Error();
    // The pattern stands for the two numbered files written above; the capture library fills in
    // the number.
    auto camera = module.Value()->OpenVideo(clip / "frame%02d.png");
    ASSERT_TRUE(camera) << camera.Error();
    // Two pictures but three reads: the third runs past the end and must bring the first picture
    // again.
    const std::vector<std::vector<int>> wanted { { 220, 30, 30 }, { 30, 30, 220 }, { 220, 30, 30 } };
    for (size_t i = 0; i < wanted.size(); ++i)
    {
        auto frame = camera.Value()->Read(double(i));
        ASSERT_TRUE(frame) << "read " << i << ": " << frame.Error();
        ASSERT_EQ(frame.Value().image->width, 64);
        ASSERT_EQ(frame.Value().image->height, 48);
        // The frame carries the time its reader passed in, not a time taken from the clip.
        EXPECT_EQ(frame.Value().timeSeconds, double(i));
        ExpectNear(CentreColour(*frame.Value().image), wanted[i], "read " + std::to_string(i));
    }
    auto again = CaptureModule::Load(kModule);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Value(), module.Value()) << "loaded once per process";
}

TEST(CaptureModuleTest, AFileTheCaptureLibraryCannotPlayIsAClearFailure)
{
    engine::testing::TempFolder folder("capture-bad");
    std::ofstream(folder / "clip.mp4") << "not a video at all";
    auto module = CaptureModule::Load(kModule);
    ASSERT_TRUE(module) << module.Error();
    auto camera = module.Value()->OpenVideo(folder / "clip.mp4");
    ASSERT_FALSE(camera);
    EXPECT_NE(camera.Error().find("clip.mp4"), std::string::npos) << camera.Error();
}

// Missing, or a file that is no module: a clear reason naming the file, and nothing else happens.
TEST(CaptureModuleTest, AMissingOrBrokenModuleIsRefusedWithItsPath)
{
    engine::testing::TempFolder folder("capture-module");
    std::ofstream(folder / "broken.so") << "this is not a shared object";
    struct Case
    {
        std::filesystem::path file;
        std::string reason;
    };
    // The last case is a folder, which does exist on disc but is still reported as missing,
    // because no module file is there.
    for (const Case& c :
         { Case { folder / "storyglass-capture.so", "is missing" },
           Case { folder / "broken.so", "cannot be loaded" }, Case { folder.Path(), "is missing" } })
    {
        auto module = CaptureModule::Load(c.file);
        ASSERT_FALSE(module) << c.file;
        EXPECT_NE(module.Error().find(c.file.string()), std::string::npos) << module.Error();
        EXPECT_NE(module.Error().find(c.reason), std::string::npos) << module.Error();
    }
}

// A module cut short made the loader map pages past the file's end and the app die of a bus error;
// a module of another build is not the one this program speaks to. Both are refused with the
// file's name before they are mapped, and the module as built still loads.
TEST(CaptureModuleTest, ATruncatedOrForeignModuleIsRefusedBeforeItIsMapped)
{
    engine::testing::TempFolder folder("capture-module");
    const auto size = std::filesystem::file_size(kModule);
    // Guards the cases below: with a digest of some other build, every copy would be refused and
    // the refusals would prove nothing.
    ASSERT_EQ(size, engine::BuiltCaptureModuleDigest().sizeBytes) << "the digest is of the module built";
    std::filesystem::copy_file(kModule, folder / "truncated.so");
    std::filesystem::resize_file(folder / "truncated.so", size / 2);
    std::filesystem::copy_file(kModule, folder / "altered.so");
    {
        // Opened for reading as well as writing, since writing alone would empty the file. One
        // byte is replaced in place and the length stays the same, so the size check passes and
        // the checksum has to catch it.
        std::fstream altered(folder / "altered.so", std::ios::binary | std::ios::in | std::ios::out);
        altered.seekp(std::streamoff(size / 3));
        altered.put('\x5a');
    }
    std::filesystem::copy_file(kModule, folder / "grown.so");
    // Appending leaves the original bytes whole at the front, so it is the length that gives this
    // copy away.
    std::ofstream(folder / "grown.so", std::ios::binary | std::ios::app) << "trailing bytes";
    struct Case
    {
        const char* name;
        std::string reason;
    };
    for (const Case& c : { Case { "truncated.so", "it is " + std::to_string(size / 2) + " bytes, not the " +
                                                      std::to_string(size) + " it was built as" },
                           Case { "altered.so", "its checksum is not the one it was built with" },
                           Case { "grown.so", "not the " + std::to_string(size) + " it was built as" } })
    {
        SCOPED_TRACE(c.name);
        auto module = CaptureModule::Load(folder / c.name);
        ASSERT_FALSE(module);
        EXPECT_NE(
            module.Error().find("the camera module " + (folder / c.name).string() + " cannot be loaded"),
            std::string::npos)
            << module.Error();
        EXPECT_NE(module.Error().find(c.reason), std::string::npos) << module.Error();
    }
    // An exact copy under another name and in another folder loads, which shows that the refusals
    // above come from the contents and not from the path.
    std::filesystem::copy_file(kModule, folder / "copy.so");
    auto genuine = CaptureModule::Load(folder / "copy.so");
    ASSERT_TRUE(genuine) << genuine.Error();
}

// The module reports each frame's size and the buffer it fills: a size the buffer cannot hold, or
// over the cap, is refused before a byte is copied.
TEST(CaptureModuleTest, AFrameIsCopiedOnlyWhenItsSizeFitsTheBufferTheModuleGave)
{
    // 64 * 48 * 4 = 12288 bytes, exactly one frame of 64 x 48 at four bytes a pixel.
    std::vector<unsigned char> buffer(64 * 48 * 4, 7);
    struct Case
    {
        size_t bytes;
        int width;
        int height;
        const char* refusal; // empty: copied
    };
    // The cases sit on the edges. One more row needs 64 * 49 * 4 = 12544 bytes and does not fit in
    // 12288, and a buffer one byte short is refused too. The 16000 x 16000 frame breaks both
    // rules, and the cap is the one reported. 65536 x 65536 is 2 to the power 32, which wraps to 0
    // in 32-bit arithmetic and would then seem to fit an empty buffer, so the product has to be
    // worked out in a wider type.
    const Case cases[] = {
        { buffer.size(), 64, 48, "" },
        { buffer.size(), 64, 49, "a frame of 64 x 49 pixels in a buffer of 12288 bytes" },
        { buffer.size() - 1, 64, 48, "a frame of 64 x 48 pixels in a buffer of 12287 bytes" },
        { buffer.size(), 16000, 16000, "a frame of 16000 x 16000 pixels, over the cap of 16777216" },
        { buffer.size(), 0, 48, "no picture came" },
        { buffer.size(), 64, -2, "no picture came" },
        { 0, 65536, 65536, "a frame of 65536 x 65536 pixels, over the cap" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const SgCaptureFrame frame { buffer.data(), c.bytes, c.width, c.height };
        const engine::Status fits = engine::CheckCapturedFrame(frame);
        EXPECT_EQ(fits.IsOk(), std::string(c.refusal).empty()) << fits.Error();
        EXPECT_NE(fits.Error().find(c.refusal), std::string::npos) << fits.Error();
    }
    // The size alone would pass; a null buffer counts as no picture, just like a width of 0.
    const SgCaptureFrame none { nullptr, buffer.size(), 64, 48 };
    EXPECT_EQ(engine::CheckCapturedFrame(none).Error(), "no picture came");
}

// The module is looked for beside the running program; the test programs have none beside them,
// which is what a copy of the app without its module looks like. A video file is then one error
// line, and the virtual camera shows the book.
TEST(CaptureModuleTest, WithoutTheModuleAVideoFileFallsBackToTheVirtualCameraWithOneErrorLine)
{
    // The link gives the running program's own file, whatever the working directory is. It exists
    // on Linux.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    ASSERT_EQ(CaptureModule::DefaultPath(), program.parent_path() / "storyglass-capture.so");
    ASSERT_FALSE(std::filesystem::exists(CaptureModule::DefaultPath()))
        << "this test needs a program without the module beside it";
    engine::testing::TempFolder folder("capture-missing");
    std::ofstream(folder / "clip.mp4") << "a clip the module would be asked to play";

    auto opened = engine::OpenVideoFile(folder / "clip.mp4");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.Error().find("storyglass-capture.so is missing"), std::string::npos) << opened.Error();

    engine::testing::TestWorldOptions options;
    // The virtual camera draws its pages from the book in this content, so the world must be given
    // the built resources.
    options.contentPath = (std::filesystem::path(SG_BUILD_DIR) / "content/resources").string();
    engine::testing::TestWorld world(options);
    engine::testing::TempFolder cache("target-cache");
    engine::CameraTrackerSettings settings;
    settings.delivery = engine::FrameDelivery::Lockstep;
    settings.cacheFolder = cache.Path();
    engine::UseCamera(world.GetRuntime(), { engine::CameraChoice::Kind::VideoFile, 0, folder / "clip.mp4" },
                      settings);
    // Counts errors of every kind, so an extra line from any other part of the start fails the
    // test as well.
    size_t errors = 0;
    for (const engine::LogLine& line : world.Log().Lines())
    {
        errors += line.severity == engine::Severity::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, 1u);
    // The reason is taken from the direct attempt above, so both ways of opening the clip must
    // fail with the same words.
    EXPECT_TRUE(world.Log().Contains(engine::Severity::Error, "Camera cannot be opened: " + opened.Error() +
                                                                  "; the virtual camera shows the book"));
    auto* backend = world.Tracker().BackendAs<engine::CameraTracker>();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->CameraName(), "the virtual camera");
    // The tracker reads no frame until targets are in use, so this has to come before the frames
    // are played.
    world.Tracker().UseTargets(std::filesystem::path(options.contentPath) / "Book/Pirate/Family/0");
    world.Play(3);
    EXPECT_GT(world.Tracker().CameraImageRevision(), 0u) << "frames keep coming from the virtual camera";
}

} // namespace
