/*
 * Turns the command line into a running app and its exit code. ParseCommandLine fills a
 * CommandLine from the option table, and Run then checks the values, lays them over the loaded
 * settings and builds the runtime, the window, the camera and, if asked for, a script player, in
 * that order. Scenes are registered before the first one is opened, because opening looks them up.
 * After that the main loop holds control until the app stops. main wraps Run so that a standard
 * exception also becomes an exit code.
 */
#include "core/AppSettings.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/host/Facilities.h"
#include "platform/host/MainLoop.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/host/Window.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tracking/CameraSetup.h"
#include "scenes/BuildOrder.h"
#include "scenes/FirstScene.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// $XDG_DATA_HOME/storyglass, else ~/.local/share/storyglass, else ./storyglass-data.
std::string DefaultDataFolder()
{
    // A variable that is set but empty counts as unset, here and for HOME below; otherwise an
    // empty XDG_DATA_HOME would yield the relative path "storyglass".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    {
        return (std::filesystem::path(xdg) / "storyglass").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    {
        return (std::filesystem::path(home) / ".local/share/storyglass").string();
    }
    // With neither variable usable, the folder is relative to the working directory, so runs
    // started from different places keep separate data.
    return "storyglass-data";
}

// The generated content lies beside the build's app folder: BUILD/app/storyglass, BUILD/content.
std::filesystem::path DefaultContentFolder()
{
    std::error_code error;
    // The error_code overload does not throw: if the link cannot be read, the result is "content"
    // under the working directory. For /b/app/storyglass the first parent_path gives /b/app, the
    // second /b, and the result is /b/content.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("content") : exe.parent_path().parent_path() / "content";
}

// Takes the first variable that is set and not empty, in the order of precedence POSIX gives
// locale variables. With LC_ALL="" and LANG="de_DE.UTF-8", LC_ALL is passed over and LANG decides.
// With none set, the answer is English.
int SystemLanguageCode()
{
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
        {
            return engine::SystemLanguage::FromLocale(value);
        }
    }
    return engine::SystemLanguage::kEnglish;
}

// What the command line says, as written; main turns it into the runtime's options.
struct CommandLine
{
    bool headless { false };
    bool listScenes { false };
    // The values stay text, numbers included, so that Run can word its own refusals and an option
    // left out can be told from one that says 0.
    std::string frames;
    std::string frameSeconds;
    std::string screenshot;
    std::string dataFolder;
    std::string contentFolder;
    std::string serverUrl;
    std::string menu;
    std::string extraCaFile;
    std::string scriptPath;
    std::string camera;
    std::string cameraFile;
    std::string cameraFolder;
    std::string firstScene;
    // The options that took a value, even an empty one.
    std::vector<std::string> given;

    // Tells an option given an empty value from one left out, which the text alone cannot.
    // `--camera ""` is given and gets refused, while an empty `--data` is treated by Run as if it
    // were absent.
    bool Given(std::string_view name) const
    {
        return std::find(given.begin(), given.end(), name) != given.end();
    }
};

// One row an option: the parser (CLI11) is built from it and `--help` prints it, so the two cannot part.
// A row with `value` takes one (written into `text`); one without is a switch (`flag`).
struct OptionRow
{
    // Also the key by which ParseCommandLine finds the option in the parser again, and the text
    // stored in CommandLine::given, so Given must be asked with the same spelling, dashes
    // included.
    const char* name;
    const char* value;
    const char* help;
    // At most one of these two member pointers is set, and it names the CommandLine field the
    // parser writes. Both null marks the help row, which stores nothing.
    bool CommandLine::*flag;
    std::string CommandLine::*text;
};

// The order of the rows is the order in which `--help` prints them. A new option needs its row
// here and a field in CommandLine; parsing and help then follow from the row.
constexpr OptionRow kOptionRows[] = {
    { "--help", nullptr, "print this and exit", nullptr, nullptr },
    { "--headless", nullptr, "draw offscreen even when a display is there", &CommandLine::headless, nullptr },
    { "--frames", "N", "stop after N frames (CI runs)", nullptr, &CommandLine::frames },
    { "--frame-seconds", "S",
      "every frame advances the clock by S seconds (0 < S <= 1), after the server's answers and file loads "
      "in flight",
      nullptr, &CommandLine::frameSeconds },
    { "--screenshot", "FILE", "write the last frame (with --frames) or the first one as PNG", nullptr,
      &CommandLine::screenshot },
    { "--data", "DIR", "the data folder (preferences, credentials, log, settings.json)", nullptr,
      &CommandLine::dataFolder },
    { "--content", "DIR", "the content folder (resources/ and shipped/)", nullptr,
      &CommandLine::contentFolder },
    { "--server-url", "URL", "the account server's base URL (ends in \"Api/\"), over settings.json's",
      nullptr, &CommandLine::serverUrl },
    { "--menu", "M", "\"classic\" (the default) or \"panel\", over settings.json's \"Menu\"", nullptr,
      &CommandLine::menu },
    { "--ca", "FILE", "a certificate the account server's is checked against, besides the system's", nullptr,
      &CommandLine::extraCaFile },
    { "--play", "FILE",
      "play a script of user steps; exit 0 when every step passed, 1 naming the one that failed", nullptr,
      &CommandLine::scriptPath },
    { "--camera", "N",
      "the AR lessons watch webcam N (\"virtual\": the book on screen); default: webcam 0, else the book on "
      "screen",
      nullptr, &CommandLine::camera },
    { "--camera-file", "PATH", "the AR lessons watch a video file, played round and round", nullptr,
      &CommandLine::cameraFile },
    { "--camera-folder", "DIR", "the AR lessons watch the pictures of a folder, one per frame", nullptr,
      &CommandLine::cameraFolder },
    { "--list-scenes", nullptr, "print the build order, one scene name a line, and exit",
      &CommandLine::listScenes, nullptr },
    { "--scene", "NAME",
      "open that scene right after start-up (nobody signed in: the default profile; a lesson opens with its "
      "content loaded, as from the menu)",
      nullptr, &CommandLine::firstScene },
};

// The first line of `--help`, also what a refused command line is answered with.
constexpr const char* kUsage = "Usage: storyglass [OPTION]...";

// Gives the left column of the help, such as "--frames N", or just "--headless" for a switch.
std::string Spelled(const OptionRow& row)
{
    return row.value == nullptr ? row.name : std::string(row.name) + " " + row.value;
}

void PrintHelp()
{
    // The first pass finds the widest spelling so that the help texts line up. That is
    // "--camera-folder DIR" with 19 characters, so "--frames N" with 10 is followed by 19 + 2 - 10
    // = 11 spaces. As width is the maximum, the unsigned subtraction cannot wrap.
    size_t width = 0;
    for (const OptionRow& row : kOptionRows)
    {
        width = std::max(width, Spelled(row).size());
    }
    std::cout << kUsage << '\n';
    for (const OptionRow& row : kOptionRows)
    {
        const std::string spelled = Spelled(row);
        std::cout << "  " << spelled << std::string(width + 2 - spelled.size(), ' ') << row.help << '\n';
    }
}

// One line on stderr saying what is wrong, then the usage line; exit code 2.
int Refuse(const std::string& why)
{
    std::cerr << "storyglass: " << why << '\n' << kUsage << '\n';
    return 2;
}

// The parser's own words for a missing value start with the option's name and a colon.
std::string RefusalOf(const CLI::ParseError& error)
{
    const std::string_view said = error.what();
    for (const OptionRow& row : kOptionRows)
    {
        const std::string_view name = row.name;
        // The colon is part of the comparison because some names begin with another: without it, a
        // message about "--camera-file" would match the "--camera" row. substr shortens itself
        // when the message is shorter than the name.
        if (row.value != nullptr && said.substr(0, name.size() + 1) == std::string(name) + ":")
        {
            return std::string(name) + " needs a value (--help lists the options)";
        }
    }
    return std::string(said) + " (--help lists the options)";
}

// Reads the command line into `line`: nullopt to go on, else the exit code (0 after --help).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& line)
{
    CLI::App parser("", "storyglass");
    // Removes the help flag CLI11 adds by itself, so that the one in the table is the only one.
    parser.set_help_flag();
    // Unknown arguments are collected instead of thrown, and are refused after parsing with this
    // program's own wording.
    parser.allow_extras();
    // Given twice, an option keeps its last value, as a shell user expects.
    parser.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Each option is bound by reference to a field of `line`, so parse() writes the results there
    // directly.
    for (const OptionRow& row : kOptionRows)
    {
        if (row.flag == nullptr && row.text == nullptr)
        {
            parser.set_help_flag(row.name, row.help);
        }
        else if (row.flag != nullptr)
        {
            parser.add_flag(row.name, line.*row.flag, row.help);
        }
        else
        {
            // Any text, even one that starts with a dash, is the option's value; main checks it.
            parser.add_option(row.name, line.*row.text, row.help)->allow_extra_args(false);
        }
    }
    try
    {
        parser.parse(argc, argv);
    }
    catch (const CLI::CallForHelp&)
    {
        // CallForHelp derives from ParseError, so its handler has to come first; in the other
        // order `--help` would be answered as a refusal with exit code 2.
        PrintHelp();
        return 0;
    }
    catch (const CLI::ParseError& error)
    {
        return Refuse(RefusalOf(error));
    }
    for (const OptionRow& row : kOptionRows)
    {
        // Counts occurrences rather than looking at the text, so an option with an empty value is
        // recorded too.
        if (row.text != nullptr && parser.get_option(row.name)->count() > 0)
        {
            line.given.push_back(row.name);
        }
    }
    // Stray words without a dash end up here as well; only the first leftover is named.
    if (!parser.remaining().empty())
    {
        return Refuse("unknown option " + parser.remaining().front() + " (--help lists the options)");
    }
    return std::nullopt;
}

} // namespace

// Returns 0 after a normal run, the help or the scene list, 1 when something cannot be started or
// loaded, and 2 for a refused option, menu or scene name. With a script, the player's exit code is
// returned instead.
static int Run(int argc, char** argv)
{
    CommandLine line;
    // Tests whether there is a code, not its value: the 0 after `--help` ends the run as well.
    if (const std::optional<int> exit = ParseCommandLine(argc, argv, line))
    {
        return *exit;
    }
    engine::WindowOptions windowOptions;
    engine::MainLoopOptions loopOptions;
    if (line.headless)
    {
        windowOptions.mode = engine::WindowMode::Headless;
    }
    if (!line.frames.empty())
    {
        loopOptions.maxFrames = std::strtoull(line.frames.c_str(), nullptr, 10);
    }
    if (line.Given("--frame-seconds"))
    {
        char* end = nullptr;
        const float seconds = std::strtof(line.frameSeconds.c_str(), &end);
        // Three refusals: no number at all (end has not moved), text after the number ("0.5x"
        // stops at the x), and a value out of range. The range is written as a negated test so
        // that "nan", which strtof accepts, fails it too.
        if (end == line.frameSeconds.c_str() || *end != '\0' || !(seconds > 0 && seconds <= 1))
        {
            engine::Log::Error("--frame-seconds takes a number of seconds above 0, at most 1");
            return 2;
        }
        loopOptions.fixedDeltaSeconds = seconds;
    }
    windowOptions.capturePath = line.screenshot;
    const std::string dataFolder = line.dataFolder.empty() ? DefaultDataFolder() : line.dataFolder;
    const std::filesystem::path contentFolder =
        line.contentFolder.empty() ? DefaultContentFolder() : std::filesystem::path(line.contentFolder);
    const std::string& serverUrl = line.serverUrl;
    const std::string& extraCaFile = line.extraCaFile;
    const std::string& scriptPath = line.scriptPath;
    const std::string& menu = line.menu;
    const std::string& firstScene = line.firstScene;
    const bool listScenes = line.listScenes;
    engine::CameraChoice camera;
    if (line.Given("--camera"))
    {
        const std::string_view which = line.camera;
        // At most five digits, so the largest number is 99999 and atoi below cannot overflow an
        // int.
        const bool number =
            !which.empty() && which.size() < 6 &&
            std::all_of(which.begin(), which.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (which != "virtual" && !number)
        {
            return Refuse("--camera takes a webcam's number or \"virtual\", not \"" + line.camera + "\"");
        }
        camera.kind =
            which == "virtual" ? engine::CameraChoice::Kind::Virtual : engine::CameraChoice::Kind::Webcam;
        camera.webcam = number ? std::atoi(line.camera.c_str()) : 0;
    }
    // The later choice replaces the whole CameraChoice: a video file wins over `--camera`, and a
    // folder wins over both. A malformed `--camera` has already ended the run by then.
    if (!line.cameraFile.empty())
    {
        camera = { engine::CameraChoice::Kind::VideoFile, 0, line.cameraFile };
    }
    if (!line.cameraFolder.empty())
    {
        camera = { engine::CameraChoice::Kind::ImageFolder, 0, line.cameraFolder };
    }
    // With `--frames 120` the picture is of frame 120, the last one; without a limit it is of
    // frame 1.
    windowOptions.captureFrame = loopOptions.maxFrames > 0 ? loopOptions.maxFrames : 1;

    engine::Log::Info("Storyglass");
    AppSettings settings = AppSettings::Load(dataFolder);
    // Non-empty values from the command line replace the loaded ones, so this has to follow Load
    // and precede every use of the settings.
    if (!serverUrl.empty())
    {
        settings.basicUrl = serverUrl;
    }
    if (!extraCaFile.empty())
    {
        settings.extraCaFile = extraCaFile;
    }
    if (!menu.empty())
    {
        settings.menu = menu;
    }
    // Checked after the merge, so a wrong name is caught whether it came from the settings or from
    // the command line, and also before a scene listing.
    if (settings.menu != "classic" && settings.menu != "panel")
    {
        engine::Log::Error("Unknown menu \"" + settings.menu + "\" (classic or panel)");
        return 2;
    }
    const MenuKind menuKind = settings.menu == "panel" ? MenuKind::Panel : MenuKind::Classic;
    if (listScenes)
    {
        // Nothing is opened: the order is what the builders register for the chosen road.
        engine::Runtime names(engine::RuntimeOptions { .logToFile = false, .silentAudio = true });
        RegisterAppScenes(names.Scenes(), menuKind);
        for (int index = 0; index < names.Scenes().SceneCount(); ++index)
        {
            std::cout << names.Scenes().NameAt(index) << '\n';
        }
        return 0;
    }
    GB::ApplySettings(settings);
    engine::RuntimeOptions options;
    options.dataPath = dataFolder;
    options.systemLanguage = SystemLanguageCode();
    options.contentPath = (contentFolder / "resources").string();
    options.shippedFilesPath = (contentFolder / "shipped").string();
    options.extraCaFile = settings.extraCaFile;
    engine::Runtime runtime(options);
    if (engine::Status installed = engine::InstallStandardFacilities(runtime); !installed)
    {
        engine::Log::Error("Cannot start: " + installed.Error());
        return 1;
    }
    auto window = engine::Window::Open(runtime, windowOptions);
    if (!window)
    {
        engine::Log::Error("Cannot draw anything: " + window.Error());
        return 1;
    }
    // Headless runs are checked frame by frame: each frame then waits for the recogniser's result
    // on the frame before, so that what a run shows does not depend on the machine's speed.
    engine::CameraTrackerSettings tracking;
    tracking.delivery = windowOptions.mode == engine::WindowMode::Headless ? engine::FrameDelivery::Lockstep
                                                                           : engine::FrameDelivery::Latest;
    engine::UseCamera(runtime, camera, tracking);
    std::shared_ptr<engine::ScriptPlayer> player;
    if (!scriptPath.empty())
    {
        engine::ScriptHooks hooks;
        // The hook keeps its own copy of the window handle, as it is called long after this block
        // has ended.
        hooks.capture = [shown = window.Value()](const std::string& path) { shown->RequestCapture(path); };
        auto loaded = engine::ScriptPlayer::FromFile(runtime, scriptPath, std::move(hooks));
        if (!loaded)
        {
            engine::Log::Error("Cannot play " + scriptPath + ": " + loaded.Error());
            return 1;
        }
        player = loaded.Value();
        player->Install(window.Value());
    }
    // Uses the same menuKind as the listing above, so the names printed by `--list-scenes` are
    // those `--scene` accepts with the same menu. It must come before the lookups by index and
    // name below.
    RegisterAppScenes(runtime.Scenes(), menuKind);
    if (firstScene.empty())
    {
        runtime.Scenes().LoadScene(0);
    }
    else
    {
        if (runtime.Scenes().BuildIndexOf(firstScene) < 0)
        {
            engine::Log::Error("No scene named '" + firstScene + "'; --list-scenes names them");
            return 2;
        }
        // What the start scene would have done first. A scene past the sign-in, with nobody
        // signed in, plays as after a skipped sign-in: the default profile, nothing sent.
        GB::RestoreInterfaceLanguage();
        // The start scene (index 0) and the login scene are left to run their own course, and a
        // stored e-mail counts as signed in; in these cases the flag is not touched.
        if (runtime.Scenes().BuildIndexOf(firstScene) > 0 && firstScene != SceneNames::kLogin &&
            GB::Prefs().GetText(GB::G_Email, "").empty())
        {
            GB::isSkipLogin = true;
        }
        OpenFirstScene(runtime, firstScene);
    }
    uint64_t frames = engine::RunMainLoop(runtime, loopOptions);
    if (player)
    {
        // The player is told that the loop has ended before its exit code is read, so the code can
        // take account of a script cut short.
        player->Abandon("the app stopped after " + std::to_string(frames) + " frames");
        return player->ExitCode();
    }
    return 0;
}

// Whatever escapes the run ends it with one clear line instead of an abort.
int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        // Unwinding has already destroyed Run's locals, the runtime and the window among them,
        // when this line is logged.
        engine::Log::Error(std::string("Stopped: ") + error.what());
        return 1;
    }
}
