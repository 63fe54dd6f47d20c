#pragma once

#include "platform/runtime/Application.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

struct RuntimeOptions
{
    PlatformKind platform { PlatformKind::Linux };
    // Created if missing. The log file "storyglass.log" goes here unless logToFile is false.
    std::string dataPath;
    int systemLanguage { SystemLanguage::kEnglish };
    bool logToFile { true };
    // The built-in resources ("Languages/English", "Learning/...") and the shipped-files folder
    // ("languageFile.csv"); empty: the facility is not installed.
    std::string contentPath;
    std::string shippedFilesPath;
    // Certificates the form requests trust besides the system's (a self-hosted account server).
    std::string extraCaFile;
    // No audio output device is opened: sounds are timed and recorded but not heard (tests, tools).
    bool silentAudio { false };
};

// Draws a frame; set by the window facility, absent when nothing is drawn.
class FrameRenderer
{
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(Runtime& runtime) = 0;
};

// The main loop: scenes, the frame order, routines, the input, screen, time and application
// models, and the registry of facilities.
//
//   engine::Runtime runtime({ .dataPath = "/tmp/sg" });
//   runtime.Scenes().Register("00-Start", BuildStart);
//   runtime.Scenes().LoadScene(0);
//   while (!runtime.GetApplication().IsQuitRequested()) runtime.Frame(1.0f / 60);
//
// One runtime exists at a time; `Current()` reaches it from code that has no object at hand.
class Runtime
{
public:
    explicit Runtime(RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Destroys every object (disable and destroy callbacks run) before the facilities go.
    ~Runtime();

    // The live runtime; only while one exists.
    static Runtime& Current();
    static bool HasCurrent();

    // One frame, in this order:
    //  1. apply pending scene loads (the new scene's objects: awake, enable);
    //  2. poll input and facilities;
    //  3. fixed steps: while the accumulated time holds a step (0.02 s), every fixed step;
    //  4. start components not yet started, then every update;
    //  5. resume routines whose time has come, waiting for the next frame, or whose condition or
    //     operation is done; run Invokes that are due;
    //  6. every late update; render;
    //  7. resume routines waiting for the end of the frame; destroy what was destroyed.
    // After a quit request, the quit callbacks run once at the end of that frame.
    void Frame(float deltaSeconds);

    // --- Models
    Time& GetTime() { return m_time; }
    Input& GetInput() { return m_input; }
    Screen& GetScreen() { return m_screen; }
    Application& GetApplication() { return m_application; }
    const RuntimeOptions& Options() const { return m_options; }
    SceneLoader& Scenes() { return m_sceneLoader; }

    // --- Tree
    // A root object of the active scene (of the surviving objects' scene before any load).
    Object& CreateObject(std::string name);
    // Deferred to the end of the frame; children go with their parent. Asking twice is harmless.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Moves the object's root into the scene that scene loads never unload.
    void DontDestroyOnLoad(Object& object);
    // The active scene; null before the first load.
    Scene* ActiveScene() { return m_activeScene.get(); }
    Scene& PersistentScene() { return *m_persistentScene; }

    // --- Lookups over the loaded scenes (the active one, then the surviving objects)
    // First active object with this name, or at this '/'-separated path from a root.
    Object* FindObject(std::string_view nameOrPath) const;
    template <class T> T* FindFirstObjectOfType(FindInactive inactive = FindInactive::Exclude) const;
    template <class T> std::vector<T*> FindObjectsOfType(FindInactive inactive = FindInactive::Exclude) const;
    // The enabled components on active objects of a kind that keeps a listing (cameras, renderers,
    // canvases: `Component::ListWhileEnabled`), in no particular order; costs their number, not
    // the scene's size.
    template <class T> std::vector<T*> Enabled() const;
    // Puts components in the order a walk of the loaded scenes meets them (the active scene, then
    // the surviving objects; parent first, children in order; an object's components in the order
    // they were added): the order `FindObjectsOfType` returns. The walk is made again only after
    // the tree changed.
    template <class T> void SortInTreeOrder(std::vector<T*>& components) const;
    // Whether a walk of the loaded scenes meets `a` before `b`; follows the two objects' parents
    // instead of walking the scenes.
    bool IsBeforeInTree(const Component& a, const Component& b) const;

    // --- Facilities
    void SetInputSource(std::shared_ptr<InputSource> source) { m_inputSource = std::move(source); }
    void SetRenderer(std::shared_ptr<FrameRenderer> renderer) { m_renderer = std::move(renderer); }
    // Polled once per frame in the input phase while it lives.
    void AddPoller(std::weak_ptr<Poller> poller) { m_pollers.push_back(std::move(poller)); }
    // One instance per type, owned by the runtime, for components to reach without globals.
    template <class T> void SetFacility(std::shared_ptr<T> facility)
    {
        m_facilities[std::type_index(typeid(T))] = std::move(facility);
    }
    // Null when none was set.
    template <class T> T* GetFacility() const
    {
        auto found = m_facilities.find(std::type_index(typeid(T)));
        return found == m_facilities.end() ? nullptr : static_cast<T*>(found->second.get());
    }
    // Shared ownership, for facilities that hand a facility to a worker; null when none was set.
    template <class T> std::shared_ptr<T> GetFacilityShared() const
    {
        auto found = m_facilities.find(std::type_index(typeid(T)));
        return found == m_facilities.end() ? nullptr : std::static_pointer_cast<T>(found->second);
    }

    // --- Used by the tree, routines and scene loader
    detail::RoutineScheduler& Routines() { return m_routines; }
    // Brings the callbacks of a subtree in line with its active flags: parent-first when
    // activating, child-first when deactivating.
    void RefreshActivation(Object& object);
    void RefreshComponent(Component& component);
    void Register(Component& component);
    // Runs one callback, catching what escapes it: an error line in the log, the frame goes on.
    void Call(Component& component, Lifecycle callback);
    void ScheduleInvoke(Component& component, std::function<void()> action, double delaySeconds);
    void CancelInvokes(Component& component);
    bool HasInvokes(const Component& component) const;
    // Replaces every loaded scene but the surviving objects' one with a freshly built scene.
    void ReplaceScenes(const std::string& name, int buildIndex, const SceneBuilder& builder);
    size_t ComponentCount() const { return m_liveComponents; }
    // Components a frame phase (FixedUpdate, Update or LateUpdate) still calls: those whose class
    // implements it, and those not yet called once.
    size_t PhaseMemberCount(Lifecycle phase) const;
    // An object or component was added or moved: the tree order is walked again when next asked.
    void TreeChanged() { ++m_treeRevision; }

private:
    struct Invocation
    {
        std::weak_ptr<Component> owner;
        Component* ownerKey { nullptr };
        double due { 0 };
        uint64_t frame { 0 };
        std::function<void()> action;
    };

    void RunUpdates(Lifecycle callback);
    void RunStarts();
    void RunInvokes();
    void PollInput();
    void ProcessDestroys();
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void DestroyScene(std::unique_ptr<Scene>& scene);
    void CompactComponents();
    void Enlist(Component& component);
    void Delist(Component& component);
    void RefreshTreeOrder() const;
    static size_t PhaseIndex(Lifecycle phase);
    void RunQuit();
    template <class Visit> void VisitScenes(Visit&& visit) const;

    RuntimeOptions m_options;
    Time m_time;
    Input m_input;
    Screen m_screen;
    Application m_application;
    detail::RoutineScheduler m_routines;
    SceneLoader m_sceneLoader { *this };
    Log::Attachment m_fileLog;

    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;

    // Every live component in creation order; null slots are compacted at the end of the frame.
    std::vector<Component*> m_components;
    size_t m_liveComponents { 0 };
    bool m_componentsHaveGaps { false };
    // Per frame phase, the components it calls, in creation order; null slots are compacted with
    // the others.
    std::vector<Component*> m_phaseMembers[Component::kFramePhases];
    bool m_phasesHaveGaps { false };
    // Per listing key, the enabled members; a member that leaves swaps the last one into its slot.
    std::vector<std::vector<Component*>> m_listings;
    uint64_t m_treeRevision { 1 };
    mutable uint64_t m_treeOrderRevision { 0 };
    std::vector<std::weak_ptr<Component>> m_startQueue;
    std::vector<std::weak_ptr<Component>> m_startScratch;
    std::vector<std::weak_ptr<Object>> m_destroyObjects;
    std::vector<std::weak_ptr<Component>> m_destroyComponents;
    std::vector<Invocation> m_invokes;
    std::vector<InputEvent> m_inputEvents;

    std::shared_ptr<InputSource> m_inputSource;
    std::shared_ptr<FrameRenderer> m_renderer;
    std::vector<std::weak_ptr<Poller>> m_pollers;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_facilities;

    double m_fixedAccumulator { 0 };
    bool m_inFixedStep { false };
    bool m_quitDone { false };
};

// --- Templates ---------------------------------------------------------------------------------

template <class Visit> void Runtime::VisitScenes(Visit&& visit) const
{
    for (const Scene* scene : { m_activeScene.get(), m_persistentScene.get() })
    {
        if (scene == nullptr)
        {
            continue;
        }
        for (const auto& root : scene->Roots())
        {
            if (!visit(*root))
            {
                return;
            }
        }
    }
}

template <class T> T* Runtime::FindFirstObjectOfType(FindInactive inactive) const
{
    T* found = nullptr;
    VisitScenes([&](const Object& root) {
        found = root.GetComponentInChildren<T>(inactive);
        return found == nullptr;
    });
    return found;
}

template <class T> std::vector<T*> Runtime::Enabled() const
{
    std::vector<T*> result;
    size_t key = detail::ListingKey<T>();
    if (key < m_listings.size())
    {
        result.reserve(m_listings[key].size());
        for (Component* member : m_listings[key])
        {
            result.push_back(static_cast<T*>(member));
        }
    }
    return result;
}

template <class T> void Runtime::SortInTreeOrder(std::vector<T*>& components) const
{
    if (components.size() < 2)
    {
        return;
    }
    RefreshTreeOrder();
    std::sort(components.begin(), components.end(), [](const T* a, const T* b) {
        return static_cast<const Component*>(a)->m_treeOrder < static_cast<const Component*>(b)->m_treeOrder;
    });
}

template <class T> std::vector<T*> Runtime::FindObjectsOfType(FindInactive inactive) const
{
    std::vector<T*> result;
    VisitScenes([&](const Object& root) {
        auto more = root.GetComponentsInChildren<T>(inactive);
        result.insert(result.end(), more.begin(), more.end());
        return true;
    });
    return result;
}

} // namespace engine
