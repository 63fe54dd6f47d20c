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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// $XDG_DATA_HOME/storyglass, else ~/.local/share/storyglass, else ./storyglass-data.
std::string DefaultDataFolder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    {
        return (std::filesystem::path(xdg) / "storyglass").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    {
        return (std::filesystem::path(home) / ".local/share/storyglass").string();
    }
    return "storyglass-data";
}

// The generated content lies beside the build's app folder: BUILD/app/storyglass, BUILD/content.
std::filesystem::path DefaultContentFolder()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("content") : exe.parent_path().parent_path() / "content";
}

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

// The options, one line each, as `--help` prints them. The first line is also what an unknown
// option is answered with.
constexpr const char* kUsage = "Usage: storyglass [OPTION]...";
constexpr const char* kOptions[] = {
    "  --help               print this and exit",
    "  --headless           draw offscreen even when a display is there",
    "  --frames N           stop after N frames (CI runs)",
    "  --frame-seconds S    every frame advances the clock by S seconds (0 < S <= 1), after the "
    "server's answers and file loads in flight",
    "  --screenshot FILE    write the last frame (with --frames) or the first one as PNG",
    "  --data DIR           the data folder (preferences, credentials, log, settings.json)",
    "  --content DIR        the content folder (resources/ and shipped/)",
    "  --server-url URL     the account server's base URL (ends in \"Api/\"), over settings.json's",
    "  --menu M             \"classic\" (the default) or \"panel\", over settings.json's \"Menu\"",
    "  --ca FILE            a certificate the account server's is checked against, besides the system's",
    "  --play FILE          play a script of user steps; exit 0 when every step passed, 1 naming the one "
    "that failed",
    "  --camera N           the AR lessons watch webcam N (\"virtual\": the book on screen); default: webcam "
    "0, "
    "else the book on screen",
    "  --camera-file PATH   the AR lessons watch a video file, played round and round",
    "  --camera-folder DIR  the AR lessons watch the pictures of a folder, one per frame",
    "  --list-scenes        print the build order, one scene name a line, and exit",
    "  --scene NAME         open that scene right after start-up (nobody signed in: the default profile; "
    "a lesson opens with its content loaded, as from the menu)",
};

void PrintHelp()
{
    std::cout << kUsage << '\n';
    for (const char* line : kOptions)
    {
        std::cout << line << '\n';
    }
}

// Options that take a value.
constexpr std::string_view kWithValue[] = { "--frames", "--frame-seconds", "--screenshot",
                                            "--data",   "--content",       "--server-url",
                                            "--play",   "--menu",          "--ca",
                                            "--camera", "--camera-file",   "--camera-folder",
                                            "--scene" };

// Two lines on stderr for an option the app does not take, or one without its value.
int RefuseOption(std::string_view arg)
{
    const bool known = std::find(std::begin(kWithValue), std::end(kWithValue), arg) != std::end(kWithValue);
    std::cerr << "storyglass: "
              << (known ? std::string(arg) + " needs a value" : "unknown option " + std::string(arg))
              << " (--help lists the options)\n"
              << kUsage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    engine::WindowOptions windowOptions;
    engine::MainLoopOptions loopOptions;
    std::string dataFolder = DefaultDataFolder();
    std::filesystem::path contentFolder = DefaultContentFolder();
    std::string serverUrl;
    std::string extraCaFile;
    std::string scriptPath;
    std::string menu;
    engine::CameraChoice camera;
    std::string firstScene;
    bool listScenes = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        if (arg == "--help")
        {
            PrintHelp();
            return 0;
        }
        if (arg == "--headless")
        {
            windowOptions.mode = engine::WindowMode::Headless;
        }
        else if (arg == "--frames" && i + 1 < argc)
        {
            loopOptions.maxFrames = std::strtoull(argv[++i], nullptr, 10);
        }
        else if (arg == "--frame-seconds" && i + 1 < argc)
        {
            char* end = nullptr;
            const float seconds = std::strtof(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(seconds > 0 && seconds <= 1))
            {
                engine::Log::Error("--frame-seconds takes a number of seconds above 0, at most 1");
                return 2;
            }
            loopOptions.fixedDeltaSeconds = seconds;
        }
        else if (arg == "--screenshot" && i + 1 < argc)
        {
            windowOptions.capturePath = argv[++i];
        }
        else if (arg == "--data" && i + 1 < argc)
        {
            dataFolder = argv[++i];
        }
        else if (arg == "--content" && i + 1 < argc)
        {
            contentFolder = argv[++i];
        }
        else if (arg == "--server-url" && i + 1 < argc)
        {
            serverUrl = argv[++i];
        }
        else if (arg == "--play" && i + 1 < argc)
        {
            scriptPath = argv[++i];
        }
        else if (arg == "--menu" && i + 1 < argc)
        {
            menu = argv[++i];
        }
        else if (arg == "--ca" && i + 1 < argc)
        {
            extraCaFile = argv[++i];
        }
        else if (arg == "--camera" && i + 1 < argc)
        {
            std::string_view which = argv[++i];
            const bool number =
                !which.empty() && which.size() < 6 &&
                std::all_of(which.begin(), which.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (which != "virtual" && !number)
            {
                std::cerr << "storyglass: --camera takes a webcam's number or \"virtual\", not \"" << which
                          << "\"\n"
                          << kUsage << '\n';
                return 2;
            }
            camera.kind =
                which == "virtual" ? engine::CameraChoice::Kind::Virtual : engine::CameraChoice::Kind::Webcam;
            camera.webcam = number ? std::atoi(argv[i]) : 0;
        }
        else if (arg == "--camera-file" && i + 1 < argc)
        {
            camera = { engine::CameraChoice::Kind::VideoFile, 0, argv[++i] };
        }
        else if (arg == "--camera-folder" && i + 1 < argc)
        {
            camera = { engine::CameraChoice::Kind::ImageFolder, 0, argv[++i] };
        }
        else if (arg == "--list-scenes")
        {
            listScenes = true;
        }
        else if (arg == "--scene" && i + 1 < argc)
        {
            firstScene = argv[++i];
        }
        else
        {
            return RefuseOption(arg);
        }
    }
    windowOptions.captureFrame = loopOptions.maxFrames > 0 ? loopOptions.maxFrames : 1;

    engine::Log::Info("Storyglass");
    AppSettings settings = AppSettings::Load(dataFolder);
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
        player->Abandon("the app stopped after " + std::to_string(frames) + " frames");
        return player->ExitCode();
    }
    return 0;
}
