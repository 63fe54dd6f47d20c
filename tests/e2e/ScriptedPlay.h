#pragma once

// Plays a script of user steps (tests/e2e/scripts) in process, the way `storyglass --play` plays
// it, on a test world's manual clock.
#include "platform/testing/TestWorld.h"

#include <string>

namespace e2e {

// The lessons run at 10 frames per second: the recogniser judges every frame (lockstep), and the
// quizzes' holds and the 7.5 s of the automatic answer still take many frames.
constexpr float kScriptFrameSeconds = 0.1f;

// Plays the script (a file of tests/e2e/scripts) for at most `maxFrames` frames and fails the test
// unless every step passed. Before each frame the server's answers in flight
// and the files loading on workers are let in, so that a step's time-out counts frames of the
// app, not the machine's speed. The screenshots the scripts ask for go to build-tests/screenshots/.
void PlayScript(engine::testing::TestWorld& world, const std::string& scriptName, int maxFrames);

// Fails the test unless every step of the script is one a person can do at a window (taps,
// typing, keys, the wheel, drags and waits): no camera, head or gaze steps.
void ExpectOnlyAPersonsInput(const std::string& scriptName);

// Whether a log line holding `text` was written (the recogniser's lines carry ids around names).
bool LogHolds(engine::testing::TestWorld& world, const std::string& text);

} // namespace e2e
