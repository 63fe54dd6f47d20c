#pragma once

#include "platform/tracking/TrackerBackend.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// The tracker's backend for tests: targets are found and lost when the test says so, at the next
// poll, exactly (no hysteresis, no camera).
//
//   auto& script = *world.ScriptedTargets();
//   script.Find("3");            // found during the next frame's input phase
//   world.Play(1);
//   script.Lose("3");
//
// Without a target set (`UseTargets`, `AddTarget`) every name counts as a known target.
class ScriptedTracker final : public TrackerBackend
{
public:
    // Found at the next poll, at `pose` (a page filling a 640x480 frame by default). Finding a
    // found target moves it.
    void Find(const std::string& name, const TargetPose& pose);
    void Find(const std::string& name);
    void Lose(const std::string& name);
    // Makes `name` a known target without a picture.
    void AddTarget(const std::string& name) { m_known.insert(name); }
    // A frame the next poll hands out as the camera frame.
    void ShowFrame(std::shared_ptr<const Texture> frame) { m_frame = std::move(frame); }
    // A notice the next poll hands out.
    void Notify(std::string text) { m_notices.push_back(std::move(text)); }

    void UseTargets(const std::filesystem::path& folder) override;
    bool HasTarget(std::string_view name) const override;
    void Poll(double nowSeconds, TrackerPoll& out) override;

    // A pose of a picture of the given size filling the middle of a frame, no tilt.
    static TargetPose FrontalPose(int targetWidth = 600, int targetHeight = 800, int frameWidth = 640,
                                  int frameHeight = 480);

private:
    std::set<std::string, std::less<>> m_known;
    std::set<std::string> m_found;
    std::vector<TrackerUpdate> m_queued;
    std::vector<std::string> m_notices;
    std::shared_ptr<const Texture> m_frame;
};

} // namespace engine
