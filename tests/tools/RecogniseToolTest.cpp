/*
 * Runs the recogniser program as a child process on rendered pictures and checks its JSON lines
 * and exit status. Each test starts with a fresh folder holding three target pictures and two
 * camera frames, one of a tilted page and one of the bare table. The tests pass those paths on a
 * shell command line and parse what comes back. One of them also runs the recogniser inside the
 * test process on the same picture, so the program's corners are held to the library's.
 */
#include "platform/testing/TempFolder.h"
#include "platform/tracking/FramePictures.h"
#include "platform/tracking/PageRecogniser.h"
#include "platform/tracking/TargetSet.h"
#include "platform/tracking/VirtualCamera.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";

struct ToolRun
{
    // Stays -1 when the program could not be launched or did not exit normally, so it never equals
    // a real exit code.
    int status { -1 };
    std::vector<std::string> lines;
};

// The program's standard output, line by line; its log goes to standard error, left out here.
ToolRun RunTool(const std::string& arguments)
{
    ToolRun run;
    // The string goes through a shell, so callers must quote their paths.
    std::string command = std::string(SG_RECOGNISE_EXE) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return run;
    }
    std::string line;
    // The character is kept as an int so that EOF stays distinct from a byte of 0xFF. A line is
    // stored when its newline arrives.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
    {
        if (c == '\n')
        {
            run.lines.push_back(line);
            line.clear();
        }
        else
        {
            line += char(c);
        }
    }
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Keeps a path such as "no such picture.png" as one shell argument. The path itself must not
// contain a single quote.
std::string Quote(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

class RecogniseToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(kBook / "Pirate/Family/0/3.png"))
            << "run scripts/generate-content.sh";
        // Targets named by their path under the folder: "0/3", "0/4", "1/3".
        for (const char* page : { "0/3", "0/4", "1/3" })
        {
            // "0/3" and "0/4" share a parent folder; create_directories accepts one that already
            // exists.
            std::filesystem::create_directories((targets / page).parent_path());
            std::filesystem::copy_file(kBook / "Pirate/Family" / (std::string(page) + ".png"),
                                       targets / (std::string(page) + ".png"));
        }
        // A tilt without a turn keeps the page upright in the frame, which the corner order
        // checked below depends on.
        engine::VirtualCamera camera(kBook);
        ASSERT_TRUE(
            camera.ShowPage("Pirate/Family/0/3", { .tiltDegrees = 20, .turnDegrees = 0, .distance = 1.2f }));
        ASSERT_TRUE(engine::WriteFramePicture(camera.Render(0), page));
        camera.ShowNothing();
        ASSERT_TRUE(engine::WriteFramePicture(camera.Render(0), table));
    }

    // Declared before the paths, since members are initialised in order and each path is built
    // from this folder.
    engine::testing::TempFolder folder { "recognise-tool" };
    std::filesystem::path targets = folder.Path() / "targets";
    std::filesystem::path page = folder.Path() / "page.png";
    std::filesystem::path table = folder.Path() / "table.png";
};

TEST_F(RecogniseToolTest, PrintsOneLinePerImageWithTheCornersTheAppsRecogniserFinds)
{
    ToolRun run = RunTool("--targets " + Quote(targets) + " " + Quote(page) + " " + Quote(table));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    for (const std::string& line : run.lines)
    {
        // Compared as raw text because parsing would hide the order of the keys and the spacing.
        EXPECT_EQ(line.rfind("{\"image\": ", 0), 0u) << line;
    }
    auto first = nlohmann::json::parse(run.lines[0]);
    auto second = nlohmann::json::parse(run.lines[1]);
    EXPECT_EQ(first["image"], page.string()) << "the path as given";
    EXPECT_TRUE(first["ms"].is_number());
    EXPECT_EQ(second["found"], nlohmann::json::array()) << "the bare table";
    ASSERT_EQ(first["found"].size(), 1u);
    EXPECT_EQ(first["found"][0]["target"], "0/3");
    auto corners = first["found"][0]["corners"];
    ASSERT_EQ(corners.size(), 4u);

    // The same code in this process gives the same corners, in the same order.
    engine::PageRecogniser recogniser(engine::TargetSet::Load(targets));
    // Reads the same file the program was given, so both start from identical pixels. The
    // tolerance of 0.01 leaves room for rounding in the printed numbers.
    auto pages = recogniser.Recognise(engine::ReadFramePicture(page).Value());
    ASSERT_EQ(pages.size(), 1u);
    for (size_t c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(corners[c][0].get<double>(), pages[0].pose.corners[c].x, 0.01) << "corner " << c;
        EXPECT_NEAR(corners[c][1].get<double>(), pages[0].pose.corners[c].y, 0.01) << "corner " << c;
    }
    // Unturned: top-left, top-right, bottom-right, bottom-left of the picture.
    EXPECT_LT(corners[0][0].get<double>(), corners[1][0].get<double>());
    // Picture y grows downwards, so the top-right corner has a smaller y than the bottom-right
    // one.
    EXPECT_LT(corners[1][1].get<double>(), corners[2][1].get<double>());
    EXPECT_GT(corners[2][0].get<double>(), corners[3][0].get<double>());
    EXPECT_GT(corners[3][1].get<double>(), corners[0][1].get<double>());
}

TEST_F(RecogniseToolTest, AnUnreadableImageIsSaidSoAndFailsTheRunAndASequenceFollowsItsPage)
{
    std::filesystem::path missing = folder.Path() / "no such picture.png";
    ToolRun run = RunTool("--sequence --threads 2 --targets " + Quote(targets) + " " + Quote(page) + " " +
                          Quote(page) + " " + Quote(missing));
    // One unreadable picture makes the whole run exit with 1, yet each of the three images still
    // gets its line.
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 3u);
    for (int frame : { 0, 1 })
    {
        auto line = nlohmann::json::parse(run.lines[size_t(frame)]);
        ASSERT_EQ(line["found"].size(), 1u) << "frame " << frame;
        EXPECT_EQ(line["found"][0]["target"], "0/3");
    }
    auto failed = nlohmann::json::parse(run.lines[2]);
    EXPECT_EQ(failed["image"], missing.string());
    EXPECT_EQ(failed["found"], nlohmann::json::array());
    // The bare table also gives an empty "found", so the "error" key is what tells the two cases
    // apart.
    EXPECT_TRUE(failed.contains("error")) << "not a picture without pages";
}

TEST_F(RecogniseToolTest, WrongArgumentsPrintNoResultLine)
{
    // The option lacks its folder. Status 2 sets a wrong command line apart from the 1 of a failed
    // picture.
    ToolRun run = RunTool("--targets");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.lines.empty());
}

} // namespace
