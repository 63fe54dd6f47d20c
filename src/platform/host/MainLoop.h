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
    // Above 0: every frame advances the clock by exactly this many seconds, as fast as the
    // machine goes, and first waits for the work in flight outside the frames (see
    // WaitForWorkInFlight), so that a scripted run plays the same frames on any machine.
    float fixedDeltaSeconds { 0 };
};

// Plays frames on the real clock (or the fixed step) until the application quits or the frame
// limit is reached; returns the number of frames played.
uint64_t RunMainLoop(Runtime& runtime, MainLoopOptions options = {});

// Waits for what the app's frames take in from outside them: the server's answers in flight (up
// to 10 s, after which the frame goes on and the request keeps its own time limits) and the files
// loading on the workers of the shipped files and the resource store.
void WaitForWorkInFlight(Runtime& runtime);

} // namespace engine
