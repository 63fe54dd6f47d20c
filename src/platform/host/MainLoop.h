#pragma once

#include <cstdint>

namespace engine {

class Runtime;

struct MainLoopOptions
{
    // Stops after this many frames; 0 runs until the application quits.
    uint64_t maxFrames { 0 };
    // A frame longer than this (a pause in a debugger, a slow load) counts as this long.
    float maxDeltaSeconds { 0.1f };
    // Frames per second to hold to when presenting does not wait for the display; 0 runs free.
    int targetFps { 60 };
};

// Plays frames on the real clock until the application quits or the frame limit is reached;
// returns the number of frames played.
uint64_t RunMainLoop(Runtime& runtime, MainLoopOptions options = {});

} // namespace engine
