#pragma once

#include "platform/runtime/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// One loaded scene: its name, its place in the build order and its root objects.
// Scenes are built by the builder registered with the SceneLoader, each time they load:
//
//   void BuildWarning(engine::Scene& scene)
//   {
//       engine::Object& root = scene.CreateObject("WarningManager");
//       root.AddComponent<WarningManager>();
//   }
class Scene
{
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_name; }
    // Place in the build order; -1 for the scene that holds objects surviving scene loads.
    int BuildIndex() const { return m_buildIndex; }
    // Creates an active root object. While the scene's builder runs, the callbacks of what it
    // creates wait until the builder returns, so the builder can configure fields first.
    Object& CreateObject(std::string name);
    const std::vector<std::shared_ptr<Object>>& Roots() const { return m_roots; }
    bool IsBuilding() const { return m_building; }
    Runtime& GetRuntime() const { return *m_runtime; }

private:
    friend class Runtime;
    friend class Object;
    friend class SceneLoader;

    Scene(Runtime& runtime, std::string name, int buildIndex)
        : m_runtime(&runtime), m_name(std::move(name)), m_buildIndex(buildIndex)
    {}
    void AdoptRoot(std::shared_ptr<Object> root);
    std::shared_ptr<Object> ReleaseRoot(Object& root);

    Runtime* m_runtime { nullptr };
    std::string m_name;
    int m_buildIndex { -1 };
    std::vector<std::shared_ptr<Object>> m_roots;
    bool m_building { false };
};

// Lays out a scene's objects and components.
using SceneBuilder = std::function<void(Scene&)>;

} // namespace engine
