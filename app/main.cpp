#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Runtime.h"
#include "platform/Window.h"

#include <cstdlib>
#include <string>
#include <string_view>

// storyglass [--headless] [--frames N] [--screenshot FILE.png]
//   --headless     draw offscreen even when a display is there
//   --frames N     stop after N frames (CI runs)
//   --screenshot   write the last frame (with --frames) or the first one as PNG
int main(int argc, char** argv)
{
    engine::WindowOptions windowOptions;
    engine::MainLoopOptions loopOptions;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        if (arg == "--headless")
        {
            windowOptions.mode = engine::WindowMode::Headless;
        } else if (arg == "--frames" && i + 1 < argc)
        {
            loopOptions.maxFrames = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--screenshot" && i + 1 < argc)
        {
            windowOptions.capturePath = argv[++i];
        } else
        {
            engine::Log::Error("Unknown argument: " + std::string(arg));
            return 2;
        }
    }
    windowOptions.captureFrame = loopOptions.maxFrames > 0 ? loopOptions.maxFrames : 1;

    engine::Log::Info("Storyglass");
    engine::Runtime runtime({});
    auto window = engine::Window::Open(runtime, windowOptions);
    if (!window)
    {
        engine::Log::Error("Cannot draw anything: " + window.Error());
        return 1;
    }
    engine::RunMainLoop(runtime, loopOptions);
    return 0;
}
