#pragma once

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Scene.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// A background scene load: Progress climbs to 0.9 over a few frames, holds there while
// activation is held back, and the scene replaces the loaded ones at the start of the first
// frame after activation is allowed; then IsDone and Progress is 1.
class SceneLoadOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_done; }
    float Progress() const override { return m_progress; }
    // True by default. While false the load stops at 0.9 and every later load waits behind it.
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    bool AllowSceneActivation() const { return m_allowActivation; }
    const std::string& SceneName() const { return m_sceneName; }

private:
    friend class SceneLoader;
    std::string m_sceneName;
    float m_progress { 0 };
    bool m_allowActivation { true };
    bool m_done { false };
};

// The build order of scenes and the loads in flight. Every load is in single mode: the new
// scene replaces every loaded object except those marked to survive scene loads.
//
//   runtime.Scenes().Register("00-Start", BuildStart);          // build index 0
//   runtime.Scenes().Register("03-Main", BuildMain);            // build index 1
//   runtime.Scenes().LoadScene("03-Main");                      // replaces the scene next frame
//   auto load = runtime.Scenes().LoadSceneAsync(1);
//   load->SetAllowSceneActivation(false);                       // holds at 0.9 until allowed
//   co_await engine::WaitFor(load);                             // inside a routine
class SceneLoader
{
public:
    // Frames a background load takes to reach 0.9.
    static constexpr int kBackgroundFrames = 3;

    explicit SceneLoader(Runtime& runtime) : m_runtime(runtime) {}

    // Appends a scene to the build order; its index is the count before the call. A second
    // registration under the same name replaces the builder and keeps the index.
    void Register(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(m_entries.size()); }
    // -1 when the name is not registered.
    int BuildIndexOf(std::string_view name) const;
    // The name at a build index; empty for an index outside the order.
    std::string NameAt(int buildIndex) const;

    // The scene replaces the loaded ones at the start of the next frame. An unknown name or
    // index logs an error and changes nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Null (and an error line) for an unknown scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

    // Empty name and -1 before the first load.
    const std::string& ActiveSceneName() const;
    int ActiveSceneBuildIndex() const;

    // Frame phase 1: applies the loads that are ready, in the order they were asked for.
    void ApplyPending();

private:
    struct Entry
    {
        std::string name;
        SceneBuilder builder;
    };
    struct Pending
    {
        int buildIndex { -1 };
        std::shared_ptr<SceneLoadOperation> operation;
    };

    bool Resolve(std::string_view name, int& buildIndex) const;
    bool Resolve(int buildIndex) const;
    std::shared_ptr<SceneLoadOperation> Enqueue(int buildIndex, bool background);

    Runtime& m_runtime;
    std::vector<Entry> m_entries;
    std::deque<Pending> m_pending;
    std::string m_activeName;
    int m_activeIndex { -1 };
};

} // namespace engine
