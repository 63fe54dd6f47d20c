#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"
#include "platform/tracking/TrackerBackend.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ImageTarget;
class Time;

// The image-target tracker: which page targets are in view and where, delivered to the
// `ImageTarget` components of the loaded scenes. Its backend is the recogniser on camera frames
// (`CameraTracker`) or, in tests, a script (`ScriptedTracker`).
//
//   auto* tracker = runtime.GetFacility<engine::TargetTracker>();
//   tracker->UseTargets(content / "Book/Pirate/Family/0");   // targets "0" to "11"
//   // ImageTarget components named "0".."11" now get found and lost events.
//
// Everything here runs on the main thread. Updates are applied in the input phase of a frame
// (the runtime polls the tracker), in the order the backend saw them; per update, the
// registered targets of that name hear of it in registration order.
class TargetTracker final : public Poller
{
public:
    explicit TargetTracker(Time& time, std::shared_ptr<TrackerBackend> backend);
    ~TargetTracker() override;

    // Replaces the backend; targets the old one had found are lost at once (their lost events
    // fire now), and every registered target is loaded again at the next poll.
    void SetBackend(std::shared_ptr<TrackerBackend> backend);
    TrackerBackend& Backend() { return *m_backend; }
    // The backend as the given type, null if it is another.
    template <class T> T* BackendAs() { return dynamic_cast<T*>(m_backend.get()); }

    // The target set: see `TrackerBackend::UseTargets`. The folder is remembered and handed to
    // a backend set later.
    void UseTargets(const std::filesystem::path& folder);
    const std::filesystem::path& TargetFolder() const { return m_targetFolder; }
    // See `TrackerBackend::UseNeighbourTargets`; remembered like the target folder, and dropped
    // by the next `UseTargets`.
    void UseNeighbourTargets(const std::filesystem::path& folder);
    // A page of the neighbour set seen while no target was, by its name from the neighbour folder.
    EventSink<const std::string&>& OnNeighbourPage() { return m_neighbourPage; }

    bool IsTracked(const std::string& name) const { return m_tracked.contains(name); }
    // Names of the targets found now, sorted.
    std::vector<std::string> TrackedNames() const;
    // Where a found target is; null when it is not found. Valid until the next poll.
    const TargetPose* PoseOf(const std::string& name) const
    {
        auto found = m_tracked.find(name);
        return found == m_tracked.end() ? nullptr : &found->second;
    }
    // The id given to this name (the same for every ImageTarget of that name); 0 if never seen.
    int RuntimeIdOf(const std::string& name) const;

    // The latest camera frame, null before the first; shown behind the AR scene.
    const std::shared_ptr<const Texture>& CameraImage() const { return m_cameraImage; }
    // Counts the camera frames received.
    uint64_t CameraImageRevision() const { return m_cameraRevision; }
    // A line for the user, such as a camera that stopped; the log has it too.
    EventSink<const std::string&>& OnNotice() { return m_notice; }

    void Poll() override;

    // Called by ImageTarget.
    void Register(ImageTarget& target);
    void Unregister(ImageTarget& target);

private:
    void Apply(const TrackerUpdate& update);
    void LoseEverything();
    template <class Visit> void ForTargets(const std::string& name, Visit&& visit);

    Time& m_time;
    std::shared_ptr<TrackerBackend> m_backend;
    std::filesystem::path m_targetFolder;
    std::vector<Ref<ImageTarget>> m_targets;
    std::vector<Ref<ImageTarget>> m_pendingLoads;
    std::map<std::string, TargetPose> m_tracked;
    std::map<std::string, int> m_ids;
    TrackerPoll m_poll;
    std::shared_ptr<const Texture> m_cameraImage;
    uint64_t m_cameraRevision { 0 };
    Event<const std::string&> m_notice { "TargetTracker.notice" };
    std::filesystem::path m_neighbourFolder;
    Event<const std::string&> m_neighbourPage { "TargetTracker.neighbourPage" };
};

} // namespace engine
