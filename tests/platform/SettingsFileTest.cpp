/*
 * Puts a good file, a missing one and four unreadable kinds in a temporary folder, then reads each
 * and compares the values and the complete list of warnings. A missing file is normal and stays
 * silent; the others give one line each.
 */
#include "platform/storage/SettingsFile.h"

#include "platform/runtime/Log.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A FIFO in place of the settings once hung the start for ever, /dev/zero filled memory: what is
// not a small regular file gives the defaults at once, with one warning that says why.
TEST(SettingsFileTest, AnythingButASmallRegularFileGivesTheDefaultsAtOnceWithAWarning)
{
    engine::testing::TempFolder folder("settings");
    const fs::path good = folder / "good.json";
    // The temporary stream is closed at the end of the statement, so the text is on disk before it
    // is read. The number in "Frames" is dropped with a warning and "BasicURL" is kept, which
    // leaves one value.
    std::ofstream(good) << R"({"BasicURL": "https://example.org/Api/", "Frames": 3})";
    const fs::path fifo = folder / "fifo.json";
    // A plain open for reading would block here until someone opens the other end for writing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = folder / "zero.json";
    // The link is followed: what counts is the endless device behind it.
    fs::create_symlink("/dev/zero", zero);
    const fs::path directory = folder / "directory.json";
    fs::create_directory(directory);
    const fs::path oversized = folder / "oversized.json";
    // The value alone has 65536 letters and the JSON around it adds 16, so the file is over the
    // limit although its content is well formed.
    std::ofstream(oversized) << R"({"BasicURL": ")" << std::string(engine::kMaxSettingsFileBytes, 'a')
                             << R"("})";

    struct Case
    {
        fs::path path;
        std::string warning; // empty: none
        size_t values;
    };
    const std::vector<Case> cases {
        { good, "Setting 'Frames' in " + good.string() + " is not a text; ignored", 1 },
        { folder / "missing.json", "", 0 },
        { fifo, "Settings file " + fifo.string() + " cannot be read (not a regular file); using the defaults",
          0 },
        { zero, "Settings file " + zero.string() + " cannot be read (not a regular file); using the defaults",
          0 },
        { directory,
          "Settings file " + directory.string() + " cannot be read (not a regular file); using the defaults",
          0 },
        { oversized,
          "Settings file " + oversized.string() +
              " cannot be read (larger than 65536 bytes); using the defaults",
          0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.string());
        // A new sink for each case, so no warning carries over from the one before.
        auto capture = std::make_shared<engine::CaptureSink>();
        auto attached = engine::Log::Attach(capture);
        const auto values = engine::ReadSettingsFile(c.path.string());
        EXPECT_EQ(values.size(), c.values);
        EXPECT_EQ(capture->Texts(),
                  c.warning.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.warning });
    }
    EXPECT_EQ(engine::ReadSettingsFile(good.string()).at("BasicURL"), "https://example.org/Api/");
}

} // namespace
