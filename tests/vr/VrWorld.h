#pragma once

#include "platform/media/AudioClip.h"
#include "platform/runtime/Object.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class LevelManager;
namespace Interactions {
class GazePointer;
}

namespace vr_test {

// Seconds of the sounds of the fixture content: each page's spoken word, the success and the
// fail sound. Distinct, so that a test can tell which one is playing.
inline constexpr float kWordSeconds = 2.0f;
inline constexpr float kSuccessSeconds = 0.5f;
inline constexpr float kFailSeconds = 0.75f;
inline constexpr float kSparkleSeconds = 0.25f;

// A headless VR lesson world: real content files (an exercise of twelve pages, the success and
// fail sounds) loaded through the lesson content loader, an empty "VR110" scene with a
// completion object and a "03-Main" scene to return to, and a head rig at the origin carrying
// the camera and the gaze pointer. Objects made with Step() start hidden, as lesson steps do.
class VrWorld
{
public:
    VrWorld();
    ~VrWorld();

    engine::testing::TestWorld& World() { return *m_world; }
    engine::Runtime& GetRuntime() { return m_world->GetRuntime(); }
    engine::Object& Rig() { return *m_rig; }
    Interactions::GazePointer& Pointer() { return *m_pointer; }
    // Made on first use, after the rig, as a lesson scene makes it before its steps.
    LevelManager& Level();

    // A root object at a place in front of the rig with a box collider that a gaze can hit.
    engine::Object& Target(const std::string& name, engine::Vector3 position);
    // A hidden step object (a root) at a place, with a collider.
    engine::Object& Step(const std::string& name, engine::Vector3 position);
    // Turns the head so that the gaze ray runs through the object's position.
    void LookAt(const engine::Object& object);
    void LookAway();

    // A clip of `seconds` (a sparkle, say), not from the content.
    static std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds);
    // The clip names played so far, in order.
    std::vector<std::string> Played() const;
    // Whether the clip is sounding now.
    bool IsSounding(const std::string& clipName) const;

private:
    engine::testing::TempFolder m_content { "vr-content" };
    std::unique_ptr<engine::testing::TestWorld> m_world;
    engine::Object* m_rig { nullptr };
    Interactions::GazePointer* m_pointer { nullptr };
    LevelManager* m_level { nullptr };
};

} // namespace vr_test
