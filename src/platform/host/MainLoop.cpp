/*
 * Drives the runtime frame by frame until it is asked to quit or reaches the frame limit. In real
 * time it measures, clamps and paces each frame; with a fixed step it ignores the clock and first
 * lets outside work finish.
 */
#include "platform/host/MainLoop.h"

#include "platform/host/Window.h"
#include "platform/media/ResourceStore.h"
#include "platform/media/ShippedFiles.h"
#include "platform/net/FormRequests.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

uint64_t RunMainLoop(Runtime& runtime, MainLoopOptions options)
{
    using Clock = std::chrono::steady_clock;
    const Window* window = runtime.GetFacility<Window>();
    // A window with vsync already holds the loop back, so sleeping as well is left to runs without
    // one.
    bool pace = options.targetFps > 0 && (window == nullptr || !window->IsVsynced());
    auto period = pace ? std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(1.0 / options.targetFps))
                       : Clock::duration::zero();
    // The first frame has no earlier one to measure against, so it gets the target period, or 0
    // when running free.
    float firstDelta = options.targetFps > 0 ? 1.0f / static_cast<float>(options.targetFps) : 0.0f;
    auto previous = Clock::now();
    uint64_t frames = 0;
    while (!runtime.GetApplication().IsQuitRequested() &&
           (options.maxFrames == 0 || frames < options.maxFrames))
    {
        if (options.fixedDeltaSeconds > 0)
        {
            WaitForWorkInFlight(runtime);
            runtime.Frame(options.fixedDeltaSeconds);
            ++frames;
            continue;
        }
        auto now = Clock::now();
        float delta = frames == 0 ? firstDelta : std::chrono::duration<float>(now - previous).count();
        previous = now;
        runtime.Frame(std::clamp(delta, 0.0f, options.maxDeltaSeconds));
        ++frames;
        if (pace)
        {
            // The target is counted from the frame's start, so its own work is included: at 60
            // fps, 5 ms of work leaves about 11.7 ms of sleep.
            std::this_thread::sleep_until(now + period);
        }
    }
    return frames;
}

void WaitForWorkInFlight(Runtime& runtime)
{
    if (auto* forms = runtime.GetFacility<FormRequests>())
    {
        // 200 waits of up to 50 ms make the 10 s limit.
        for (int wait = 0; wait < 200 && forms->InFlightCount() > 0; ++wait)
        {
            forms->PollBlockingForTesting(50);
        }
    }
    if (auto* shipped = runtime.GetFacility<ShippedFiles>())
    {
        shipped->WaitForWorkersForTesting();
    }
    if (auto* resources = runtime.GetFacility<ResourceStore>())
    {
        resources->WaitForWorkersForTesting();
    }
}

} // namespace engine
