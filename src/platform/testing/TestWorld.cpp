/*
 * Builds a runtime around captured logs, scripted input and a data folder, then drives it frame by
 * frame from the test's thread. The log is attached before the runtime is built, so its start-up
 * lines are captured as well. The play methods differ only in when they stop calling Frame.
 */
#include "platform/testing/TestWorld.h"

#include "platform/host/Facilities.h"

#include <cstdlib>
#include <stdexcept>

namespace engine::testing {

TestWorld::TestWorld(TestWorldOptions options)
    : m_log(std::make_shared<CaptureSink>()), m_attachment(engine::Log::Attach(m_log)),
      m_input(std::make_shared<ScriptedInput>())
{
    m_dataPath = options.dataPath.empty() ? m_dataFolder.Path() : std::filesystem::path(options.dataPath);
    RuntimeOptions runtimeOptions;
    runtimeOptions.platform = options.platform;
    runtimeOptions.dataPath = m_dataPath.string();
    runtimeOptions.systemLanguage = options.systemLanguage;
    runtimeOptions.contentPath = options.contentPath;
    runtimeOptions.shippedFilesPath = options.shippedFilesPath;
    runtimeOptions.extraCaFile = options.extraCaFile;
    runtimeOptions.silentAudio = true;
    m_runtime = std::make_unique<Runtime>(runtimeOptions);
    m_runtime->SetInputSource(m_input);
    // The callback captures this, so the world must stay at one address and outlive the runtime.
    m_runtime->GetApplication().SetUrlOpener([this](const std::string& url) { m_openedUrls.push_back(url); });
    if (Status installed = InstallStandardFacilities(*m_runtime); !installed)
    {
        throw std::runtime_error("test world facilities: " + installed.Error());
    }
}

TestWorld::~TestWorld()
{
    // The runtime goes first, while the input, log, URL list and temp folder it was given still
    // exist.
    m_runtime.reset();
}

void TestWorld::Load(std::string_view sceneName, float deltaSeconds)
{
    m_runtime->Scenes().LoadScene(sceneName);
    m_runtime->Frame(deltaSeconds);
}

void TestWorld::Play(int frames, float deltaSeconds)
{
    for (int i = 0; i < frames; ++i)
    {
        m_runtime->Frame(deltaSeconds);
    }
}

bool TestWorld::PlayUntil(const std::function<bool()>& done, int maxFrames, float deltaSeconds)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        m_runtime->Frame(deltaSeconds);
        if (done())
        {
            return true;
        }
    }
    return false;
}

void TestWorld::PlaySeconds(double seconds, float deltaSeconds)
{
    // The small margin absorbs rounding: for 1 second, a clock at 0.9999995 counts as done instead
    // of costing another frame. The loop ends only if frames advance the scaled clock.
    double end = m_runtime->GetTime().TimeSeconds() + seconds - 1e-6;
    while (m_runtime->GetTime().TimeSeconds() < end)
    {
        m_runtime->Frame(deltaSeconds);
    }
}

} // namespace engine::testing
