#pragma once

#include "platform/media/Texture.h"
#include "platform/tracking/TargetPose.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TargetChange
{
    Found,
    Lost,
    // Still found, at a new pose.
    Moved,
};

struct TrackerUpdate
{
    TargetChange change { TargetChange::Found };
    std::string target;
    TargetPose pose;
};

// What a backend hands the main thread at one poll.
struct TrackerPoll
{
    // In the order they happened; within one camera frame, losses come before finds.
    std::vector<TrackerUpdate> updates;
    // Lines for the user (a camera that failed).
    std::vector<std::string> notices;
    // The camera frame the updates were computed on, when a new one arrived; null otherwise.
    std::shared_ptr<const Texture> frame;
    // A page of the neighbour set seen while no target was ("1/3", named from the neighbour
    // folder); empty when none was seen since the last poll.
    std::string neighbourPage;
};

// How `TargetTracker` learns what is in view: the recogniser on camera frames, or a test's script.
class TrackerBackend
{
public:
    virtual ~TrackerBackend() = default;
    // The targets become the pictures under `folder` ("*.png", named by their path relative to
    // it without the extension); the ones before are dropped (lost first).
    virtual void UseTargets(const std::filesystem::path& folder) = 0;
    // Pages that are not targets but that the user may show instead of one (the other lessons of
    // a book's chapter): every picture under `folder` that is not under the target folder. A
    // backend that can looks for them now and then while no target is in view, and reports one
    // seen in `TrackerPoll::neighbourPage`; it never reports them as targets. Dropped by the next
    // `UseTargets`; an empty folder drops them now.
    virtual void UseNeighbourTargets(const std::filesystem::path& folder) { (void)folder; }
    // Whether a target of this name is in the set and could be trained.
    virtual bool HasTarget(std::string_view name) const = 0;
    // Main thread, once per frame in the input phase.
    virtual void Poll(double nowSeconds, TrackerPoll& out) = 0;
};

} // namespace engine
