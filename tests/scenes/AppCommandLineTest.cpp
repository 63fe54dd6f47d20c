// The app's command-line options for authors and tests, on the built program: the build order
// printed by --list-scenes, and --scene opening a scene right after start-up.
#include "platform/media/PngDecoder.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TempFolder.h"
#include "scenes/BuildOrder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace {

// Starts the built program through a shell and judges it from outside, by its exit code, its
// output, the picture it saves or the log it writes. RunApp launches the program, reads the pipe
// to its end and hands back an AppRun. The tests expect 0 from an accepted command line and 2 from
// a refused one. Data folders, screenshots and scripts lie in temporary folders, and AppScene
// numbers its pictures so that two runs in one test keep theirs apart. The scene listing is
// compared with a Runtime filled in this process by RegisterAppScenes.
struct AppRun
{
    // -1 stands for a run without an exit status: the pipe did not open, or the shell was ended by
    // a signal. It matches neither 0 nor 2, so such a run fails the expectation.
    int exitCode { -1 };
    std::string out;
};

// Runs the app with `arguments` (already quoted), its standard output captured and its log lines
// (standard error) dropped. The child's leak report is off: the real audio and display libraries
// keep allocations until exit, and the app's own code is checked for leaks by the tests in process.
enum class ErrorOutput
{
    Dropped,
    // Merges standard error into the same pipe, for tests that read the message of a refusal.
    Captured,
};

// The arguments become part of a shell command, so a value with spaces must come in single quotes.
// That is also how an empty value is passed: '' reaches the program as an argument of its own.
AppRun RunApp(const std::string& arguments, ErrorOutput errors = ErrorOutput::Dropped)
{
    AppRun run;
    // The assignment in front of the command sets the variable for the child alone; the test
    // process keeps its own leak check.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + SG_STORYGLASS_EXE + "' " +
                                arguments + (errors == ErrorOutput::Dropped ? " 2>/dev/null" : " 2>&1");
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return run;
    }
    std::array<char, 4096> buffer {};
    size_t read = 0;
    // Read to the end before pclose: closing the pipe early could end a child that is still
    // writing. Appending by count keeps short reads and zero bytes intact.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    {
        run.out.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code; on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(AppCommandLine, ListScenesPrintsTheBuildOrderOneNameALine)
{
    engine::Runtime runtime(engine::RuntimeOptions { .logToFile = false, .silentAudio = true });
    RegisterAppScenes(runtime.Scenes());
    std::string expected;
    for (int index = 0; index < runtime.Scenes().SceneCount(); ++index)
    {
        expected += runtime.Scenes().NameAt(index) + "\n";
    }
    const AppRun run = RunApp("--list-scenes");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
    // Fixed names catch what the comparison above cannot: a changed registration order would
    // change both sides alike. The 9 characters are the 8 of the name and its line break.
    EXPECT_EQ(run.out.substr(0, 9), "00-Start\n") << "the start scene first";
    EXPECT_NE(run.out.find("\n03-Main\n"), std::string::npos);
}

TEST(AppCommandLine, MenuPanelPutsThePanelMenuAfterTheStartSceneAndAnUnknownMenuIsRefused)
{
    const AppRun panel = RunApp("--menu panel --list-scenes");
    EXPECT_EQ(panel.exitCode, 0);
    EXPECT_EQ(panel.out.substr(0, 23), "00-Start\nMainMenuScene\n") << "the start scene moves on to the menu";
    // The line breaks on both sides ask for a whole line, so "110" is not satisfied by a longer
    // name such as "VR110".
    for (const char* scene : { "\nPirateMap\n", "\nKingdomMap\n", "\nAnimalMap\n", "\n110\n", "\n334\n" })
    {
        EXPECT_NE(panel.out.find(scene), std::string::npos) << scene;
    }
    // Misspelt on purpose. The refusal comes before the listing, so standard output stays empty.
    const AppRun unknown = RunApp("--menu pannel --list-scenes");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
}

class AppScene : public ::testing::Test
{
protected:
    // Three frames headless at the window's size; the last one as a picture.
    engine::Texture Shot(const std::string& extra)
    {
        const auto file = folder / ("shot" + std::to_string(++m_shots) + ".png");
        const AppRun run =
            RunApp("--headless --frames 3 --data '" + (folder / "data").string() + "' --content '" +
                   std::string(SG_BUILD_DIR) + "/content' --screenshot '" + file.string() + "' " + extra);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
        // decode the caller gets an empty texture and has to check its size.
        EXPECT_EQ(run.exitCode, 0) << extra;
        auto decoded = engine::DecodePngFile(file);
        EXPECT_TRUE(decoded.IsOk()) << extra;
        return decoded.IsOk() ? std::move(decoded).Value() : engine::Texture {};
    }
    // Takes the place as fractions of width and height, each from 0 up to but not including 1, and
    // returns red, green and blue of a four-byte pixel. In a 1280 x 720 picture, 0.03 and 0.03
    // give x 38 and y 21, so the byte offset is (21 * 1280 + 38) * 4 = 107672.
    static std::array<int, 3> At(const engine::Texture& shot, double fx, double fy)
    {
        const size_t x = static_cast<size_t>(fx * shot.width);
        const size_t y = static_cast<size_t>(fy * shot.height);
        const size_t at = (y * static_cast<size_t>(shot.width) + x) * 4;
        return { shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2] };
    }
    engine::testing::TempFolder folder { "app-scene" };

private:
    int m_shots { 0 };
};

TEST_F(AppScene, SceneOpensTheMainMenuAtOnceWithTheSisterAppPanelOverTheThemes)
{
    const engine::Texture start = Shot("");
    const engine::Texture menu = Shot("--scene 03-Main");
    // Together the two checks stop the test before At indexes an empty picture: the menu must have
    // a width, and the start scene must share it.
    ASSERT_GT(menu.width, 0);
    ASSERT_EQ(menu.width, start.width);
    // The panel's white card left of the middle, the themes dimmed around it; the start scene has
    // neither.
    EXPECT_EQ(At(menu, 0.234, 0.583), (std::array<int, 3> { 255, 255, 255 }));
    EXPECT_LT(At(menu, 0.03, 0.03)[0], 160);
    EXPECT_NE(At(start, 0.234, 0.583), At(menu, 0.234, 0.583));
}

TEST(AppCommandLine, AnUnknownSceneIsRefusedWithoutStarting)
{
    engine::testing::TempFolder folder("app-scene");
    const AppRun run =
        RunApp("--headless --frames 1 --data '" + (folder / "data").string() + "' --scene NoSuchScene");
    EXPECT_EQ(run.exitCode, 2);
}

struct DirectLesson
{
    // Also becomes the test's name suffix, so it has to stay within letters, digits and
    // underscores.
    const char* scene;
    // What a child does first: the AR lesson's camera sees its first page, the VR lesson's start
    // button is looked at.
    const char* firstSteps;
    // GoogleTest finds this by argument-dependent lookup and prints the scene's name instead of
    // the struct's bytes.
    friend void PrintTo(const DirectLesson& lesson, std::ostream* out) { *out << lesson.scene; }
};

class AppLessonScene : public ::testing::TestWithParam<DirectLesson>
{};

TEST_P(AppLessonScene, OpensWithItsContentLoadedAsTheMenuLoadsIt)
{
    engine::testing::TempFolder folder("app-lesson");
    const std::filesystem::path script = folder / "play.json";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the app starts. For VR110 the steps read: wait for the scene, gaze at Start, wait 1.5
    // s, wait 1 s.
    std::ofstream(script) << R"({"steps": [{"wait_scene": ")" << GetParam().scene
                          << R"(", "timeout_s": 20}, )" << GetParam().firstSteps << R"(, {"wait_s": 1}]})";
    const AppRun run = RunApp("--headless --frame-seconds 0.0333 --camera virtual --data '" +
                              (folder / "data").string() + "' --content '" + std::string(SG_BUILD_DIR) +
                              "/content' --scene " + GetParam().scene + " --play '" + script.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    std::ifstream logFile(folder / "data" / "storyglass.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Has to come first and stop the test: the two searches below expect nothing to be found and
    // would also pass on an empty log.
    ASSERT_NE(log.find("Script passed"), std::string::npos) << log;
    EXPECT_EQ(log.find("no play-list entry"), std::string::npos) << "the page audio is there";
    EXPECT_EQ(log.find("No word picture"), std::string::npos) << "the word pictures are there";
}

INSTANTIATE_TEST_SUITE_P(
    ArAndVr, AppLessonScene,
    ::testing::Values(DirectLesson { "AR113", R"({"camera": {"page": "Pirate/Family/3/0", "tilt_deg": 20,
                                                 "turn_deg": 0, "distance": 1.0}},
                                     {"wait_log": "Found", "timeout_s": 10})" },
                      DirectLesson { "VR110", R"({"gaze_at": "Start"}, {"wait_s": 1.5})" }),
    [](const auto& info) { return std::string(info.param.scene); });

TEST(AppCommandLine, AFrameStepThatIsNoUsableNumberOfSecondsIsRefused)
{
    engine::testing::TempFolder folder("app-step");
    const std::string data = " --headless --frames 1 --data '" + (folder / "data").string() + "'";
    for (const char* step : { "0", "-0.1", "1.5", "soon", "0.1s", "" })
    {
        EXPECT_EQ(RunApp(std::string("--frame-seconds '") + step + "'" + data).exitCode, 2) << step;
    }
    // The same command with a usable step succeeds, so the refusals above come from the step and
    // not from the other options.
    EXPECT_EQ(RunApp("--frame-seconds 0.1" + data).exitCode, 0);
}

// Every option the app takes, with a value it accepts: each must be on a line of its own in the
// help, and the help must name no other.
struct OptionCase
{
    const char* name;
    // Null for an option that takes no value.
    const char* value;
};
// An option added to the help needs an entry here, or the comparison of the two lists fails. The
// files named as values are not created by the test.
const OptionCase kOptions[] = {
    { "--help", nullptr },        { "--headless", nullptr },
    { "--frames", "1" },          { "--frame-seconds", "0.1" },
    { "--screenshot", "x.png" },  { "--data", "DATA" },
    { "--content", "content" },   { "--server-url", "https://localhost/Api/" },
    { "--menu", "classic" },      { "--ca", "ca.pem" },
    { "--play", "script.json" },  { "--camera", "virtual" },
    { "--camera-file", "a.mp4" }, { "--camera-folder", "pictures" },
    { "--list-scenes", nullptr }, { "--scene", "03-Main" },
};

TEST(AppCommandLine, HelpListsEveryOptionTheAppTakesOneLineEach)
{
    engine::testing::TempFolder folder("app-help");
    const AppRun help = RunApp("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')), "Usage: storyglass [OPTION]...");
    std::vector<std::string> listed;
    std::istringstream lines(help.out.substr(help.out.find('\n') + 1));
    for (std::string line; std::getline(lines, line);)
    {
        ASSERT_EQ(line.rfind("  --", 0), 0u) << "one option a line: " << line;
        // Cuts the name out from column 2 to the next space: "  --frames N" has that space at 10,
        // so 8 characters, "--frames", remain. With no space after the name, the length runs past
        // the end and substr takes the rest of the line.
        listed.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    std::vector<std::string> taken;
    for (const OptionCase& option : kOptions)
    {
        taken.push_back(option.name);
        if (std::string(option.name) == "--help" || std::string(option.name) == "--list-scenes")
        {
            continue;
        }
        // Taken: the run goes on to list the scenes instead of refusing the option.
        std::string value = option.value == nullptr ? "" : std::string(" '") + option.value + "'";
        // Replaces the relative name in the table, so that the option points into the temporary
        // folder.
        if (std::string(option.name) == "--data")
        {
            value = " '" + (folder / "data").string() + "'";
        }
        const AppRun run = RunApp(std::string(option.name) + value + " --list-scenes --data '" +
                                  (folder / "data").string() + "'");
        EXPECT_EQ(run.exitCode, 0) << option.name;
    }
    // The order in the help is free, but a missing, additional or doubled option fails.
    EXPECT_THAT(listed, ::testing::UnorderedElementsAreArray(taken));
}

TEST(AppCommandLine, AnUnknownOptionOrAMissingValueGetsOneLineAndTheUsage)
{
    struct Case
    {
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        { "--nope", "storyglass: unknown option --nope (--help lists the options)" },
        { "-h", "storyglass: unknown option -h (--help lists the options)" },
        { "--headless --frames", "storyglass: --frames needs a value (--help lists the options)" },
        { "--camera front", "storyglass: --camera takes a webcam's number or \"virtual\", not \"front\"" },
    };
    for (const Case& c : cases)
    {
        const AppRun run = RunApp(c.arguments, ErrorOutput::Captured);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        // Compared as a whole, so a stray log line or the full option list after the usage would
        // fail too.
        EXPECT_EQ(run.out, std::string(c.line) + "\nUsage: storyglass [OPTION]...\n") << c.arguments;
    }
}

} // namespace
