/*
 * Drives the engine one frame at a time: Frame advances the clocks, then takes scene loads, input,
 * fixed steps, starts, updates, routines, Invokes, late updates, rendering and end-of-frame work
 * in a fixed order. Scaled time and the frame count are shared by these phases, and an Invoke
 * filed in one frame waits for a later one. Callbacks can change the very lists being walked, so
 * the walks rely on indexes, swapped queues and weak pointers. Tree order is cached under a
 * revision number and worked out from the parent links when the cache is stale.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/PrivateFolder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace engine {
namespace {
// Does not own the runtime: the constructor sets it and the destructor clears it.
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : m_options(std::move(options)),
      m_application(m_options.platform, m_options.dataPath, m_options.systemLanguage)
{
    if (g_current != nullptr)
    {
        // Thrown before g_current is assigned, so the runtime that already exists stays the
        // current one.
        throw std::logic_error("only one engine::Runtime may exist at a time");
    }
    g_current = this;
    // With an empty data path no folder is made and no log file is opened, even if logToFile is
    // set.
    if (!m_options.dataPath.empty())
    {
        // A failure here is only reported, and the runtime goes on. The result is held until the
        // log is attached, and its failure is tested before Value(), which would stop the program
        // on a failed result.
        Result<int> made = MakePrivateFolder(m_options.dataPath);
        if (m_options.logToFile)
        {
            if (auto sink =
                    FileSink::Open((std::filesystem::path(m_options.dataPath) / "storyglass.log").string()))
            {
                m_fileLog = Log::Attach(sink);
            }
            else
            {
                Log::Warning("Cannot open the log file in " + m_options.dataPath);
            }
        }
        // After the log is attached, so that the file keeps the line.
        if (!made)
        {
            Log::Warning("The data folder is not private: " + made.Error());
        }
        else if (made.Value() > 0)
        {
            Log::Info("Data folder: " + std::to_string(made.Value()) + " entries narrowed to this user");
        }
    }
    m_persistentScene.reset(new Scene(*this, "DontDestroyOnLoad", -1));
}

Runtime::~Runtime()
{
    // Scenes go first, then routine frames and pending actions, then the facilities, so whatever
    // those frames and actions hold is released while the facilities still exist. g_current is
    // cleared last, which lets destructors run by these steps still call Current().
    DestroyScene(m_activeScene);
    DestroyScene(m_persistentScene);
    m_routines.StopAll();
    m_invokes.clear();
    m_facilities.clear();
    g_current = nullptr;
}

Runtime& Runtime::Current()
{
    if (g_current == nullptr)
    {
        throw std::logic_error("no engine::Runtime exists");
    }
    return *g_current;
}

// Lets a caller ask first, since Current() throws when there is no runtime.
bool Runtime::HasCurrent()
{
    return g_current != nullptr;
}

void Runtime::Frame(float deltaSeconds)
{
    if (deltaSeconds < 0)
    {
        // A negative step would turn the clocks back, and with them the deadlines of waits and
        // Invokes.
        deltaSeconds = 0;
    }
    m_time.m_unscaledDeltaTime = deltaSeconds;
    // A delta of 0.02 at a time scale of 0.5 gives 0.01 of scaled time. At scale 0 the scaled
    // clock stands still, so waits in seconds and delayed Invokes pause, while unscaled time and
    // the frame count go on.
    m_time.m_deltaTime = deltaSeconds * m_time.m_timeScale;
    m_time.m_time += m_time.m_deltaTime;
    m_time.m_unscaledTime += deltaSeconds;
    ++m_time.m_frameCount;
    // Comes after the clocks and the count have moved, so waits are compared with this frame's
    // values.
    m_routines.BeginFrame(m_time.m_time, m_time.m_frameCount);

    // 1. Scene loads.
    m_sceneLoader.ApplyPending();

    // 2. Input and facilities.
    PollInput();

    // 3. Fixed steps. The tolerance keeps a frame of exactly n steps (in float) at n steps.
    m_fixedAccumulator += m_time.m_deltaTime;
    float frameDelta = m_time.m_deltaTime;
    // A long frame runs several steps and a short one may run none; the remainder carries over to
    // the next frame. The tolerance can leave the remainder slightly below zero, which the next
    // frame makes up.
    while (m_fixedAccumulator >= Time::kFixedDeltaTime - 1e-7)
    {
        m_fixedAccumulator -= Time::kFixedDeltaTime;
        // Callbacks in a fixed step see the step length as their delta time; the frame's own delta
        // is put back after the loop.
        m_time.m_deltaTime = Time::kFixedDeltaTime;
        m_inFixedStep = true;
        RunUpdates(Lifecycle::FixedUpdate);
        m_inFixedStep = false;
    }
    m_time.m_deltaTime = frameDelta;

    // 4. Starts, then updates.
    RunStarts();
    RunUpdates(Lifecycle::Update);

    // 5. Routines and Invokes.
    m_routines.ResumeFrameWaits();
    RunInvokes();

    // 6. Late updates and rendering.
    RunUpdates(Lifecycle::LateUpdate);
    // Without a renderer the rest of the frame still runs.
    if (m_renderer)
    {
        m_renderer->Render(*this);
    }

    // 7. End of frame.
    m_routines.ResumeEndOfFrameWaits();
    ProcessDestroys();
    // Tested at the very end, so the frame in which quitting is requested is completed first.
    // m_quitDone keeps later frames from sending the callbacks again.
    if (m_application.IsQuitRequested() && !m_quitDone)
    {
        RunQuit();
    }
}

void Runtime::PollInput()
{
    // Input runs on unscaled time, so it keeps moving when the time scale is 0.
    m_input.BeginFrame(m_time.m_unscaledTime);
    if (m_inputSource)
    {
        m_inputEvents.clear();
        m_inputSource->Poll(m_inputEvents);
        for (const auto& event : m_inputEvents)
        {
            m_input.Apply(event);
        }
    }
    bool expired = false;
    // Walked by index with the size read each time, so a poller added by another's Poll does not
    // break the loop. The locked pointer keeps the poller alive during its call.
    for (size_t i = 0; i < m_pollers.size(); ++i)
    {
        if (auto poller = m_pollers[i].lock())
        {
            poller->Poll();
        }
        else
        {
            expired = true;
        }
    }
    if (expired)
    {
        // Expired entries are removed only after the walk, because erasing inside it would shift
        // the indexes.
        std::erase_if(m_pollers, [](const auto& poller) { return poller.expired(); });
    }
}

// The index selects the member list and also the bit in a component's m_phases: LateUpdate gives
// index 2 and therefore bit value 4.
size_t Runtime::PhaseIndex(Lifecycle phase)
{
    switch (phase)
    {
    case Lifecycle::FixedUpdate:
        return 0;
    case Lifecycle::Update:
        return 1;
    case Lifecycle::LateUpdate:
        return 2;
    default:
        throw std::logic_error("not a frame phase: " + std::string(LifecycleName(phase)));
    }
}

size_t Runtime::PhaseMemberCount(Lifecycle phase) const
{
    const auto& members = m_phaseMembers[PhaseIndex(phase)];
    // Cleared slots stay in the list as null, so five slots with two cleared count as three
    // members.
    return members.size() - static_cast<size_t>(std::count(members.begin(), members.end(), nullptr));
}

void Runtime::RunUpdates(Lifecycle callback)
{
    size_t phase = PhaseIndex(callback);
    auto bit = static_cast<uint8_t>(1u << phase);
    auto& members = m_phaseMembers[phase];
    // Components added during the walk are not updated before they have started.
    size_t count = members.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = members[i];
        if (component == nullptr || !component->m_enabledState || !component->m_started)
        {
            continue;
        }
        // The callback may change the list, so the slot is read again afterwards, and the
        // component is touched only if it still stands there.
        Call(*component, callback);
        // The default callback ran: the class has none of its own, and is not called again.
        if (members[i] == component && (component->m_phases & bit) == 0)
        {
            // Cleared, not erased, so the other members keep their indexes during the walk.
            members[i] = nullptr;
            m_phasesHaveGaps = true;
        }
    }
}

// Orders components as a depth-first walk of the tree meets them: an object's own components
// first, then its children in order. Numbers stored by RefreshTreeOrder answer at once while their
// revision matches; otherwise the two parent chains are compared.
bool Runtime::IsBeforeInTree(const Component& a, const Component& b) const
{
    if (&a == &b)
    {
        return false;
    }
    if (m_treeOrderRevision == m_treeRevision)
    {
        return a.m_treeOrder < b.m_treeOrder;
    }
    auto chain = [](const Object& object) {
        std::vector<const Object*> up;
        for (const Object* o = &object; o != nullptr; o = o->Parent())
        {
            // Entry 0 is the object itself and the last entry is its root.
            up.push_back(o);
        }
        return up;
    };
    // Which of two entries of `list` comes first.
    auto first = [](const auto& list, const void* x, const void* y) {
        for (const auto& entry : list)
        {
            if (entry.get() == x)
            {
                return true;
            }
            if (entry.get() == y)
            {
                return false;
            }
        }
        return false;
    };
    const Object& objectA = a.GetObject();
    const Object& objectB = b.GetObject();
    if (&objectA == &objectB)
    {
        return first(objectA.Components(), &a, &b);
    }
    std::vector<const Object*> upA = chain(objectA);
    std::vector<const Object*> upB = chain(objectB);
    const Object* rootA = upA.back();
    const Object* rootB = upB.back();
    if (rootA != rootB)
    {
        const Scene* sceneA = &rootA->GetScene();
        const Scene* sceneB = &rootB->GetScene();
        if (sceneA != sceneB)
        {
            // Components of the active scene come before those of another scene.
            return sceneA == m_activeScene.get();
        }
        return first(sceneA->Roots(), rootA, rootB);
    }
    // Down from the shared root to where the two ways part.
    size_t i = upA.size() - 1;
    // For chains C, B, Root and D, Root the indexes start at 2 and 1. B and D differ, so the loop
    // stops there and the last line asks which of them comes first among Root's children.
    size_t j = upB.size() - 1;
    while (i > 0 && j > 0 && upA[i - 1] == upB[j - 1])
    {
        --i;
        --j;
    }
    if (i == 0)
    {
        return true; // a's object is an ancestor of b's: parent first
    }
    if (j == 0)
    {
        // Here b's object is an ancestor of a's, so b comes first.
        return false;
    }
    return first(upA[i]->Children(), upA[i - 1], upB[j - 1]);
}

void Runtime::RefreshTreeOrder() const
{
    if (m_treeOrderRevision == m_treeRevision)
    {
        return;
    }
    size_t next = 0;
    std::vector<const Object*> stack;
    VisitScenes([&](const Object& root) {
        stack.push_back(&root);
        while (!stack.empty())
        {
            const Object* object = stack.back();
            stack.pop_back();
            for (const auto& component : object->Components())
            {
                // A root with two components gets 0 and 1, its first child's component 2, and so
                // on, with the count running on across roots.
                component->m_treeOrder = next++;
            }
            const auto& children = object->Children();
            // Pushed last to first, so that the first child is popped first and its whole subtree
            // is numbered before its sibling.
            for (size_t k = children.size(); k-- > 0;)
            {
                stack.push_back(children[k].get());
            }
        }
        return true;
    });
    m_treeOrderRevision = m_treeRevision;
}

void Runtime::RunStarts()
{
    // Components enabled by a Start are started in the same pass, before any update.
    while (!m_startQueue.empty())
    {
        m_startScratch.clear();
        // The swap lets a Start add to m_startQueue while the scratch list is walked; the outer
        // loop then takes up the additions.
        m_startScratch.swap(m_startQueue);
        for (const auto& weak : m_startScratch)
        {
            auto component = weak.lock();
            if (!component)
            {
                continue;
            }
            // Cleared even if Start is skipped below, because the component is no longer in the
            // queue.
            component->m_startQueued = false;
            if (component->m_enabledState && !component->m_started && !component->m_destroyed)
            {
                // Set before the call, so a component that gets queued again during its own Start
                // is not started twice.
                component->m_started = true;
                Call(*component, Lifecycle::Start);
            }
        }
    }
    m_startScratch.clear();
}

void Runtime::ScheduleInvoke(Component& component, std::function<void()> action, double delaySeconds)
{
    // The weak pointer does not keep the component alive; the raw one serves as a key to compare.
    // The delay counts in scaled time.
    m_invokes.push_back(Invocation { component.weak_from_this(), &component, m_time.m_time + delaySeconds,
                                     m_time.m_frameCount, std::move(action) });
}

void Runtime::CancelInvokes(Component& component)
{
    std::erase_if(m_invokes, [&](const Invocation& invocation) { return invocation.ownerKey == &component; });
}

bool Runtime::HasInvokes(const Component& component) const
{
    // An action RunInvokes has taken out to run is no longer in this list, so it is not counted
    // while it runs.
    for (const auto& invocation : m_invokes)
    {
        if (invocation.ownerKey == &component)
        {
            return true;
        }
    }
    return false;
}

void Runtime::RunInvokes()
{
    if (m_invokes.empty())
    {
        return;
    }
    // Actions may schedule more; those are looked at from the next frame on.
    std::vector<Invocation> due;
    std::erase_if(m_invokes, [&](Invocation& invocation) {
        if (invocation.owner.expired())
        {
            return true;
        }
        // An Invoke with zero delay filed in frame 7 runs in frame 8 at the earliest. The small
        // tolerance absorbs rounding in summed frame lengths.
        if (invocation.frame < m_time.m_frameCount && m_time.m_time >= invocation.due - 1e-6)
        {
            due.push_back(std::move(invocation));
            return true;
        }
        return false;
    });
    for (auto& invocation : due)
    {
        auto owner = invocation.owner.lock();
        // Checked again because an earlier action in this batch may have destroyed the component.
        // The locked pointer keeps it alive through its own action.
        if (!owner || owner->m_destroyed)
        {
            continue;
        }
        // Caught for each action, so one that throws does not keep the rest from running.
        try
        {
            invocation.action();
        }
        catch (const std::exception& e)
        {
            Log::Error("Exception in Invoke of " + owner->Describe() + ": " + e.what());
        }
        catch (...)
        {
            Log::Error("Exception in Invoke of " + owner->Describe() + ": unknown exception");
        }
    }
}

void Runtime::RunQuit()
{
    m_quitDone = true;
    std::vector<std::weak_ptr<Component>> components;
    for (Component* component : m_components)
    {
        if (component != nullptr)
        {
            // Weak pointers are collected first, since a quit callback may destroy components or
            // alter m_components.
            components.push_back(component->weak_from_this());
        }
    }
    for (const auto& weak : components)
    {
        if (auto component = weak.lock())
        {
            Call(*component, Lifecycle::OnApplicationQuit);
        }
    }
}

Object& Runtime::CreateObject(std::string name)
{
    // Before any scene is active, new objects go to the persistent scene.
    Scene& scene = m_activeScene ? *m_activeScene : *m_persistentScene;
    return scene.CreateObject(std::move(name));
}

void Runtime::DontDestroyOnLoad(Object& object)
{
    Object* root = &object;
    // The whole tree moves, not just the object passed in: a call on C in A/B/C keeps A and
    // everything below it.
    while (root->Parent() != nullptr)
    {
        root = root->Parent();
    }
    if (root != &object)
    {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping '" + root->Name() +
                     "' instead of '" + object.Name() + "'");
    }
    if (&root->GetScene() == m_persistentScene.get())
    {
        return;
    }
    // Ownership rests in this local between leaving the old scene and joining the persistent one.
    auto owned = root->GetScene().ReleaseRoot(*root);
    std::function<void(Object&)> assign = [&](Object& o) {
        // Each object stores its own scene pointer, so the whole subtree has to be updated, not
        // just the root.
        o.m_scene = m_persistentScene.get();
        for (const auto& child : o.Children())
        {
            assign(*child);
        }
    };
    assign(*root);
    m_persistentScene->m_roots.push_back(std::move(owned));
    TreeChanged();
}

Object* Runtime::FindObject(std::string_view nameOrPath) const
{
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos)
    {
        // For "Menu/Panel/Ok" the root must be named "Menu", and "Panel/Ok" is looked up below it.
        std::string_view rootName = nameOrPath.substr(0, slash);
        Object* found = nullptr;
        VisitScenes([&](const Object& root) {
            if (root.Name() == rootName)
            {
                Object* candidate = root.FindChild(nameOrPath.substr(slash + 1));
                if (candidate != nullptr && candidate->IsActiveInHierarchy())
                {
                    found = candidate;
                }
            }
            // Returning false ends the visit; a root of the same name without an active match lets
            // the search go on.
            return found == nullptr;
        });
        return found;
    }
    Object* found = nullptr;
    std::function<bool(const Object&)> search = [&](const Object& object) {
        if (!object.IsActiveInHierarchy())
        {
            // Skips everything below an inactive object but carries on with its siblings.
            return true;
        }
        if (object.Name() == nameOrPath)
        {
            found = const_cast<Object*>(&object);
            return false;
        }
        for (const auto& child : object.Children())
        {
            if (!search(*child))
            {
                return false;
            }
        }
        return true;
    };
    VisitScenes(search);
    return found;
}

} // namespace engine
