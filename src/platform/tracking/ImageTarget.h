#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/tracking/TargetPose.h"

#include <string>

namespace engine {

class TargetTracker;

// The object that stands for one page target in a lesson scene: the tracker's found, lost,
// load and unload events for that target reach the components on this object through it.
//
//   auto& target = pageObject.AddComponent<engine::ImageTarget>("3");
//   engine::Subscription onFound = target.OnTargetFound().Add([&] { ShowPage(); });
//   // ... target.name() == "3", target.runtimeID() > 0, target.Pose().corners
//
// Events arrive on the main thread in the input phase of a frame, never inside another
// component's callback. The load event follows the target's registration with the tracker (when
// its object is first active) at the next frame, with whether the tracker has that target; the
// unload event fires when the object is deactivated or destroyed, with true.
class ImageTarget : public Component
{
public:
    explicit ImageTarget(std::string targetName) : m_name(std::move(targetName)) {}

    // The target's name in the tracker's set ("3", or "0/3" for a chapter-wide set).
    const std::string& name() const { return m_name; }
    // The tracker's id for this name; 0 until registered. Stable while the tracker lives.
    int runtimeID() const { return m_runtimeID; }

    EventSink<>& OnTargetFound() { return m_found; }
    EventSink<>& OnTargetLost() { return m_lost; }
    EventSink<ImageTarget&, bool>& OnTargetLoaded() { return m_loaded; }
    EventSink<ImageTarget&, bool>& OnTargetUnloaded() { return m_unloaded; }

    bool IsTracked() const { return m_tracked; }
    // Where the target was last seen; valid while it is tracked, kept from then on.
    const TargetPose& Pose() const { return m_pose; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TargetTracker;

    std::string m_name;
    int m_runtimeID { 0 };
    bool m_tracked { false };
    bool m_registered { false };
    TargetPose m_pose;
    Event<> m_found { "ImageTarget.found" };
    Event<> m_lost { "ImageTarget.lost" };
    Event<ImageTarget&, bool> m_loaded { "ImageTarget.loaded" };
    Event<ImageTarget&, bool> m_unloaded { "ImageTarget.unloaded" };
};

} // namespace engine
