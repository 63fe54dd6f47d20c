/*
 * Plays JSON scripts of input steps against a test world, and checks script contents and log lines
 * for the tests. PlayScript reads a script, redirects its screenshot paths, gives it to a
 * ScriptPlayer fed by the world's input, then steps one frame at a time until the player finishes
 * or the frames run out. A screenshot passes from the capture hook to the frame loop through two
 * shared locals. Failed ASSERTs only leave the function they are in, so a caller that must stop
 * has to check for a fatal failure itself.
 */
#include "ScriptedPlay.h"

#include "platform/host/MainLoop.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/net/Json.h"
#include "platform/storage/FileText.h"
#include "platform/testing/Screenshot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace e2e {

namespace {

const std::string kScripts = std::string(SG_SOURCE_DIR) + "/tests/e2e/scripts/";

// The script's screenshots are named relative to where it runs: here, the screenshots folder.
std::string WithShotsInTheBuild(std::string steps)
{
    // Matched as plain text, with exactly one space after the colon, so scripts have to write the
    // step this way.
    const std::string shotStep = "\"screenshot\": \"";
    // The name "x" is only a filler: the parent folder of the resulting path is what is used.
    const std::string folder =
        std::filesystem::path(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, "x"))
            .parent_path()
            .string() +
        "/";
    // The marker is 15 characters long: found at 0, the folder goes in at 15 and the next search
    // starts there, so the same step is not found twice.
    for (size_t at = steps.find(shotStep); at != std::string::npos;
         at = steps.find(shotStep, at + shotStep.size()))
    {
        steps.insert(at + shotStep.size(), folder);
    }
    return steps;
}

} // namespace

void PlayScript(engine::testing::TestWorld& world, const std::string& scriptName, int maxFrames)
{
    engine::Runtime& runtime = world.GetRuntime();
    engine::ScriptHooks hooks;
    // Drawn at the end of the frame that asks for it, saved once that frame is over.
    std::shared_ptr<engine::testing::Screenshot> shot;
    std::string shotPath;
    // The hook refers to locals of this function, so it may run only while PlayScript does. One
    // shot is held at a time; a second capture in the same frame would replace the first.
    hooks.capture = [&](const std::string& path) {
        shotPath = path;
        shot = engine::testing::Screenshot::Attach(runtime, 1280, 720).Value();
    };
    auto text = engine::ReadWholeFile(kScripts + scriptName);
    ASSERT_TRUE(text) << text.Error();
    auto loaded =
        engine::ScriptPlayer::FromText(runtime, WithShotsInTheBuild(text.Value()), std::move(hooks));
    ASSERT_TRUE(loaded) << loaded.Error();
    const std::shared_ptr<engine::ScriptPlayer>& player = loaded.Value();
    // The world keeps ownership of its input: the empty deleter stops the shared pointer from
    // destroying it.
    player->Install(std::shared_ptr<engine::InputSource>(&world.Input(), [](auto*) {}));
    for (int frame = 0; frame < maxFrames && !player->IsFinished(); ++frame)
    {
        engine::WaitForWorkInFlight(runtime);
        world.Play(1, kScriptFrameSeconds);
        if (shot)
        {
            EXPECT_TRUE(shot->SavePng(shotPath).IsOk()) << shotPath;
            // The renderer is detached before the shot is released, and later frames run without
            // one until the next capture.
            runtime.SetRenderer(nullptr);
            shot.reset();
        }
    }
    // Running out of frames and a failed step are told apart: the first names the step reached,
    // the second gives the player's own failure.
    ASSERT_TRUE(player->IsFinished()) << "step " << player->CurrentStep() << " of " << scriptName;
    ASSERT_EQ(player->ExitCode(), 0) << player->Failure();
}

void ExpectOnlyAPersonsInput(const std::string& scriptName)
{
    auto text = engine::ReadWholeFile(kScripts + scriptName);
    ASSERT_TRUE(text) << text.Error();
    static const std::set<std::string> kPersons { "click",      "click_at",    "drag",       "wheel",
                                                  "key",        "key_hold",    "type",       "wait_scene",
                                                  "wait_shown", "wait_hidden", "wait_log",   "wait_text",
                                                  "wait_s",     "wait_frames", "screenshot", "timeout_s" };
    size_t index = 0;
    for (const engine::Json& step : engine::Json::Parse(text.Value()).Member("steps").Elements())
    {
        for (const engine::JsonMember& member : step.Members())
        {
            // Checks every member of a step, options such as timeout_s included, so a new kind of
            // step fails until it is listed. EXPECT lets one run report all offenders.
            EXPECT_TRUE(kPersons.contains(member.name))
                << scriptName << " step " << index << ": " << member.name;
        }
        ++index;
    }
    // With an empty list of steps the loop would check nothing and the test would pass.
    EXPECT_GT(index, 0u) << scriptName << " has steps";
}

// Plain, case-sensitive substring search over the lines the log holds now; those from before a
// Clear are not seen.
bool LogHolds(engine::testing::TestWorld& world, const std::string& text)
{
    for (const std::string& line : world.Log().Texts())
    {
        if (line.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace e2e
