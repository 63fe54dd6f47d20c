/*
 * Turns requests for a scene, by name or build index, into a queue of loads and applies them in
 * order. The public load calls check the request with Resolve, then Enqueue adds an operation that
 * shares its state with the caller. ApplyPending raises the progress of what waits and hands the
 * ready loads at the front to the runtime, which replaces the scenes. A load held back at the
 * front therefore blocks those behind it.
 */
#include "platform/runtime/SceneLoader.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace engine {

void SceneLoader::Register(std::string name, SceneBuilder builder)
{
    for (auto& entry : m_entries)
    {
        if (entry.name == name)
        {
            // Waiting loads store an index and look the builder up when applied, so a load already
            // queued under this name runs the new builder.
            entry.builder = std::move(builder);
            return;
        }
    }
    m_entries.push_back(Entry { std::move(name), std::move(builder) });
}

int SceneLoader::BuildIndexOf(std::string_view name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        if (m_entries[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string SceneLoader::NameAt(int buildIndex) const
{
    return buildIndex >= 0 && buildIndex < SceneCount() ? m_entries[static_cast<size_t>(buildIndex)].name
                                                        : std::string();
}

bool SceneLoader::Resolve(std::string_view name, int& buildIndex) const
{
    buildIndex = BuildIndexOf(name);
    if (buildIndex < 0)
    {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered in the build order");
        return false;
    }
    return true;
}

bool SceneLoader::Resolve(int buildIndex) const
{
    if (buildIndex < 0 || buildIndex >= SceneCount())
    {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because the build order holds " + std::to_string(SceneCount()) +
                   " scenes");
        return false;
    }
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::Enqueue(int buildIndex, bool background)
{
    auto operation = std::make_shared<SceneLoadOperation>();
    // The index is used unchecked, so callers must have passed Resolve first.
    operation->m_sceneName = m_entries[static_cast<size_t>(buildIndex)].name;
    // A load at once skips the climb: it is applied at the start of the next frame.
    operation->m_progress = background ? 0.0f : 0.9f;
    m_pending.push_back(Pending { buildIndex, operation });
    return operation;
}

void SceneLoader::LoadScene(std::string_view name)
{
    int index = -1;
    if (Resolve(name, index))
    {
        (void)Enqueue(index, false);
    }
}

void SceneLoader::LoadScene(int buildIndex)
{
    if (Resolve(buildIndex))
    {
        (void)Enqueue(buildIndex, false);
    }
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name)
{
    int index = -1;
    return Resolve(name, index) ? Enqueue(index, true) : nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex)
{
    return Resolve(buildIndex) ? Enqueue(buildIndex, true) : nullptr;
}

const std::string& SceneLoader::ActiveSceneName() const
{
    return m_activeName;
}

int SceneLoader::ActiveSceneBuildIndex() const
{
    return m_activeIndex;
}

void SceneLoader::ApplyPending()
{
    // With three background frames the step is about 0.3: a load goes from 0 to 0.3, 0.6 and 0.9
    // and is ready in the third call.
    constexpr float kStep = 0.9f / kBackgroundFrames;
    // Every waiting load makes progress; only the front one may activate.
    for (auto& pending : m_pending)
    {
        pending.operation->m_progress = std::min(0.9f, pending.operation->m_progress + kStep);
    }
    while (!m_pending.empty())
    {
        Pending& front = m_pending.front();
        // The small tolerance accepts a sum of float steps that ends just under 0.9.
        if (front.operation->m_progress < 0.9f - 1e-6f || !front.operation->m_allowActivation)
        {
            return;
        }
        Pending load = std::move(front);
        // Off the queue before the scenes are replaced, so a load requested during the replacement
        // lines up behind those still waiting.
        m_pending.pop_front();
        const Entry& entry = m_entries[static_cast<size_t>(load.buildIndex)];
        // Set before ReplaceScenes, so code that runs during the replacement already reads the new
        // scene as the active one.
        m_activeName = entry.name;
        m_activeIndex = load.buildIndex;
        // A copy: a builder may register scenes.
        SceneBuilder builder = entry.builder;
        m_runtime.ReplaceScenes(m_activeName, m_activeIndex, builder);
        // Marked done after ReplaceScenes returns, so whoever sees IsDone finds the replacement
        // finished.
        load.operation->m_progress = 1.0f;
        load.operation->m_done = true;
    }
}

} // namespace engine
