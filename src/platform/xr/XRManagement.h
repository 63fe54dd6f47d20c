#pragma once

#include "platform/runtime/AsyncOperation.h"

#include <memory>

namespace engine {

// The XR lifecycle: a loader that is initialised asynchronously, then subsystems that start and
// stop. On this platform "XR" is the stereo viewer mode: initialisation succeeds when stereo
// rendering is available, and running subsystems turn side-by-side rendering on.
//
//   auto init = xr.InitializeLoader();
//   co_await engine::WaitFor(init);          // completes at the next frame's poll
//   if (xr.HasActiveLoader()) xr.StartSubsystems();
class XRManagement : public Poller
{
public:
    // A request that completes at the next poll; the loader is active afterwards when stereo
    // rendering is available. A request made while one is pending shares its outcome.
    std::shared_ptr<AsyncOperation> InitializeLoader();
    bool HasActiveLoader() const { return m_loaderActive; }
    // No effect without an active loader.
    void StartSubsystems();
    void StopSubsystems();
    // Stops the subsystems first when they run.
    void DeinitializeLoader();
    // Subsystems started: stereo rendering is on.
    bool IsRunning() const { return m_running; }

    // Whether the display can show stereo; tests turn it off to make initialisation fail.
    void SetStereoAvailable(bool available) { m_stereoAvailable = available; }
    bool IsStereoAvailable() const { return m_stereoAvailable; }

    void Poll() override;

private:
    class Request : public AsyncOperation
    {
    public:
        bool IsDone() const override { return m_done; }
        bool m_done { false };
    };

    std::shared_ptr<Request> m_pending;
    bool m_stereoAvailable { true };
    bool m_loaderActive { false };
    bool m_running { false };
};

} // namespace engine
