/*
 * Starts a test world on a real folder on disk, lets the stores and the log write into it, and
 * reads back the permission bits of what is there. One test begins with a folder that others can
 * read and expects it narrowed with its contents intact, another begins with no folder at all. The
 * last opens log files directly, without a world, and checks them through a rotation. The helpers
 * use POSIX calls, and modes are written in octal throughout.
 */
#include "platform/runtime/PrivateFolder.h"

#include "platform/runtime/Log.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>

namespace {

// Uses lstat, so a link gives its own mode and not its target's. The mask drops the file type and
// keeps the permission bits with setuid, setgid and sticky. On failure the zeroed struct gives
// mode 0 and the expectation is recorded.
unsigned ModeOf(const std::filesystem::path& path)
{
    struct stat info
    {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The mode is set with chmod after writing, because the mode a file is created with depends on the
// process's umask, and because a read-only file such as 0444 has to be filled first.
void Make(const std::filesystem::path& file, const std::string& text, unsigned mode)
{
    std::ofstream(file) << text;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

// A file that cannot be opened reads as empty text, so comparing with the expected content also
// catches a lost file.
std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry under `folder` (the folder too) by its path, with its mode; links not followed.
std::map<std::string, unsigned> Modes(const std::filesystem::path& folder)
{
    // The recursive iterator does not visit the folder it starts from, so that one is entered by
    // hand as ".".
    std::map<std::string, unsigned> modes { { ".", ModeOf(folder) } };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        modes[entry.path().lexically_relative(folder).string()] = ModeOf(entry.path());
    }
    return modes;
}

// A data folder a version before this one left readable by everyone: at start it and everything
// in it is the user's alone, nothing in it is lost, and what a link in it points to is left be.
TEST(PrivateFolderTest, AnOlderDataFolderIsNarrowedToTheUserAtStartWithNothingLost)
{
    engine::testing::TempFolder root("data-modes");
    const std::filesystem::path data = root / "storyglass";
    std::filesystem::create_directories(data / "Panel");
    ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((data / "Panel").c_str(), 0775), 0);
    Make(data / "settings.json", R"({"menu":"panel"})", 0644);
    Make(data / "Panel/notes.txt", "kept", 0666);
    // Narrowing takes rights away and adds none: 0444 becomes 0400, not 0600, so the file stays
    // read-only for its user.
    Make(data / "viewer-parameters.txt", "made read-only by its user", 0444);
    Make(root / "outside.txt", "not ours", 0644);
    std::filesystem::create_symlink(root / "outside.txt", data / "link-out");
    {
        engine::testing::TestWorldOptions options;
        options.dataPath = data.string();
        engine::testing::TestWorld world(options);
        auto* prefs = world.GetRuntime().GetFacility<engine::PreferenceStore>();
        ASSERT_NE(prefs, nullptr);
        ASSERT_TRUE(prefs->SetText("Email", "kid@example.org"));
        ASSERT_TRUE(world.GetRuntime().GetFacility<engine::CredentialStore>()->Set("Password", "Pa55word!"));
        engine::Log::Info("a line for the log file");
        // The five are the data folder, Panel and the three files made above. The link is not
        // counted, nor is the file it points to.
        EXPECT_TRUE(world.Log().Contains("Data folder: 5 entries narrowed to this user"));

        const auto modes = Modes(data);
        for (const auto& [name, mode] : modes)
        {
            if (name == "link-out")
            {
                // The mode recorded here is the link's own and says nothing about the target,
                // which is checked after the world has closed.
                continue;
            }
            const bool folder = std::filesystem::is_directory(data / name);
            const unsigned wanted = folder ? 0700u : name == "viewer-parameters.txt" ? 0400u : 0600u;
            EXPECT_EQ(mode, wanted) << name << " is " << std::oct << mode;
        }
        // The loop judges only what it finds, so these two lines make sure the log and the
        // preferences were really written.
        EXPECT_TRUE(modes.contains("storyglass.log"));
        EXPECT_TRUE(modes.contains("preferences.db"));
    }
    // A chmod through the link would have changed this file to 0600.
    EXPECT_EQ(ModeOf(root / "outside.txt"), 0644u) << "a link is not followed out of the folder";
    EXPECT_EQ(Read(data / "settings.json"), R"({"menu":"panel"})");
    EXPECT_EQ(Read(data / "Panel/notes.txt"), "kept");
}

// A first start: the folder is made for the user alone, and so is every file the app writes in it.
TEST(PrivateFolderTest, AFreshDataFolderAndEveryFileMadeInItAreTheUsers)
{
    engine::testing::TempFolder root("data-fresh");
    // Neither "share" nor the folder inside it exists yet, so the start has to create both levels.
    const std::filesystem::path data = root / "share/storyglass";
    {
        engine::testing::TestWorldOptions options;
        options.dataPath = data.string();
        engine::testing::TestWorld world(options);
        ASSERT_TRUE(
            world.GetRuntime().GetFacility<engine::PreferenceStore>()->SetText("Email", "kid@example.org"));
        ASSERT_TRUE(world.GetRuntime().GetFacility<engine::CredentialStore>()->Set("Password", "Pa55word!"));
        engine::Log::Info("a line for the log file");
        EXPECT_FALSE(world.Log().Contains("entries narrowed")) << "nothing was there to narrow";
        const auto modes = Modes(data);
        // The folder itself counts as one entry, so this asks for at least two more made inside
        // it.
        EXPECT_GE(modes.size(), 3u);
        for (const auto& [name, mode] : modes)
        {
            EXPECT_EQ(mode, std::filesystem::is_directory(data / name) ? 0700u : 0600u)
                << name << " is " << std::oct << mode;
        }
    }
}

// The log's own file, and the one it starts after a rotation, whatever the file was before.
TEST(PrivateFolderTest, TheLogFileIsTheUsersAloneAndStaysSoWhenItRotates)
{
    engine::testing::TempFolder folder("log-modes");
    Make(folder / "old.log", "a line from before\n", 0644);
    auto sink = engine::FileSink::Open((folder / "old.log").string(), 64);
    ASSERT_NE(sink, nullptr);
    // Checked before the first write: opening an existing file is enough to narrow it.
    EXPECT_EQ(ModeOf(folder / "old.log"), 0600u);
    for (int i = 0; i < 4; ++i)
    {
        // Each line takes 50 bytes with its prefix and line break, so two never fit into 64 and
        // four writes are sure to rotate the file.
        sink->Write(engine::Severity::Info, "a line long enough to rotate the file soon");
    }
    EXPECT_EQ(ModeOf(folder / "old.log"), 0600u);
    EXPECT_EQ(ModeOf(folder / "old.log.1"), 0600u);
    auto fresh = engine::FileSink::Open((folder / "new.log").string());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ModeOf(folder / "new.log"), 0600u);
}

} // namespace
