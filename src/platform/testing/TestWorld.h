#pragma once

#include "platform/media/AudioMixer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/ScriptedInput.h"
#include "platform/testing/TempFolder.h"
#include "platform/tracking/ScriptedTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

struct TestWorldOptions
{
    PlatformKind platform { PlatformKind::Linux };
    int systemLanguage { SystemLanguage::kEnglish };
    // Fixture trees for the resource store and the shipped files; empty: none installed.
    std::string contentPath;
    std::string shippedFilesPath;
    // Certificates the form requests trust besides the system's (a loopback test server's).
    std::string extraCaFile;
    // A data folder the caller keeps, so that a second world started on it finds what the first
    // one stored (a restart); empty: a fresh temporary folder, removed afterwards.
    std::string dataPath;
};

// A headless runtime for tests: manual clock, a fresh temporary data folder (removed
// afterwards) with the standard facilities in it (preferences, credentials, XR, a silent audio
// mixer that records what is played), every log line captured, scripted input, URLs recorded
// instead of opened.
//
//   engine::testing::TestWorld world;
//   world.Scenes().Register("00-Start", BuildStart);
//   world.Load("00-Start");
//   world.Play(180);                       // 180 frames of 1/60 s
//   EXPECT_TRUE(world.Log().Contains("--- Start First Scene---"));
class TestWorld
{
public:
    explicit TestWorld(TestWorldOptions options = {});
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;
    ~TestWorld();

    Runtime& GetRuntime() { return *m_runtime; }
    SceneLoader& Scenes() { return m_runtime->Scenes(); }
    CaptureSink& Log() { return *m_log; }
    ScriptedInput& Input() { return *m_input; }
    const std::filesystem::path& DataPath() const { return m_dataPath; }
    const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }
    // The silent mixer: its Plays() say what was played, when.
    AudioMixer& Audio() { return *m_runtime->GetFacility<AudioMixer>(); }
    // The image-target tracker; its backend is a `ScriptedTracker` unless the test set another.
    TargetTracker& Tracker() { return *m_runtime->GetFacility<TargetTracker>(); }
    // The scripted backend (found and lost on command); null once the test set another backend.
    ScriptedTracker* ScriptedTargets() { return Tracker().BackendAs<ScriptedTracker>(); }
    // The virtual camera over the content's "Book" folder; null without a content path.
    VirtualCamera* Camera() { return m_runtime->GetFacility<VirtualCamera>(); }

    // Loads a registered scene and plays the one frame that applies the load.
    void Load(std::string_view sceneName, float deltaSeconds = 1.0f / 60);
    // Plays `frames` frames of `deltaSeconds` each.
    void Play(int frames, float deltaSeconds = 1.0f / 60);
    // Plays frames until `done` holds (checked after each frame) or `maxFrames` have passed;
    // returns whether it held.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames, float deltaSeconds = 1.0f / 60);
    // Plays frames until the scaled clock has advanced by at least `seconds`.
    void PlaySeconds(double seconds, float deltaSeconds = 1.0f / 60);

private:
    TempFolder m_dataFolder { "world" };
    std::filesystem::path m_dataPath;
    std::shared_ptr<CaptureSink> m_log;
    engine::Log::Attachment m_attachment;
    std::shared_ptr<ScriptedInput> m_input;
    std::vector<std::string> m_openedUrls;
    std::unique_ptr<Runtime> m_runtime;
};

} // namespace engine::testing
