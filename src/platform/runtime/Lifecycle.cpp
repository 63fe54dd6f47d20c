// The one place where component callbacks are dispatched and where activation and destruction
// walk the tree.
//
// Order rules:
// - Activating a subtree runs parent-first (pre-order): an object's components in the order
//   they were added, then its children in order. Each component gets Awake (once, the first time
//   its object is active, whether the component is enabled or not) and then OnEnable.
// - Deactivating runs child-first (post-order): children, then the object's own components, each
//   getting OnDisable. The routines of every component on a deactivated object end.
// - Destroying runs child-first as well: OnDisable (if enabled) then OnDestroy (if awake), per
//   component; then the subtree leaves the tree and its handles read as empty.
// - A component is in a kind's listing (`Runtime::Enabled<T>`) exactly while its callbacks say it
//   is enabled: it joins before its OnEnable and leaves before its OnDisable.
// - A callback may activate, deactivate, add or destroy anything: every step re-reads the
//   current state, so an object activated during its parent's OnEnable is enabled at once by
//   that call, and the parent's walk finds it already up to date.
#include "platform/runtime/Runtime.h"

namespace engine {

void Runtime::Call(Component& component, Lifecycle callback)
{
    try
    {
        switch (callback)
        {
        case Lifecycle::Created:
            component.Created();
            break;
        case Lifecycle::Awake:
            component.Awake();
            break;
        case Lifecycle::OnEnable:
            component.OnEnable();
            break;
        case Lifecycle::Start:
            component.Start();
            break;
        case Lifecycle::FixedUpdate:
            component.FixedUpdate();
            break;
        case Lifecycle::Update:
            component.Update();
            break;
        case Lifecycle::LateUpdate:
            component.LateUpdate();
            break;
        case Lifecycle::OnDisable:
            component.OnDisable();
            break;
        case Lifecycle::OnDestroy:
            component.OnDestroy();
            break;
        case Lifecycle::OnApplicationQuit:
            component.OnApplicationQuit();
            break;
        }
    }
    catch (const std::exception& e)
    {
        Log::Error("Exception in " + std::string(LifecycleName(callback)) + " of " + component.Describe() +
                   ": " + e.what());
    }
    catch (...)
    {
        Log::Error("Exception in " + std::string(LifecycleName(callback)) + " of " + component.Describe() +
                   ": unknown exception");
    }
}

void Runtime::Register(Component& component)
{
    component.m_slot = m_components.size();
    m_components.push_back(&component);
    for (size_t phase = 0; phase < Component::kFramePhases; ++phase)
    {
        component.m_phaseSlots[phase] = m_phaseMembers[phase].size();
        m_phaseMembers[phase].push_back(&component);
    }
    ++m_liveComponents;
    TreeChanged();
}

void Runtime::Enlist(Component& component)
{
    for (auto& listing : component.m_listings)
    {
        if (listing.key >= m_listings.size())
        {
            m_listings.resize(listing.key + 1);
        }
        auto& members = m_listings[listing.key];
        listing.slot = members.size();
        members.push_back(&component);
    }
}

void Runtime::Delist(Component& component)
{
    for (const auto& listing : component.m_listings)
    {
        auto& members = m_listings[listing.key];
        Component* last = members.back();
        members[listing.slot] = last;
        for (auto& moved : last->m_listings)
        {
            if (moved.key == listing.key)
            {
                moved.slot = listing.slot;
            }
        }
        members.pop_back();
    }
}

void Runtime::RefreshActivation(Object& object)
{
    bool parentActive = object.m_parent == nullptr || object.m_parent->m_activeInHierarchy;
    bool active = parentActive && object.m_activeSelf;
    object.m_activeInHierarchy = active;
    if (active)
    {
        for (size_t i = 0; i < object.m_components.size(); ++i)
        {
            RefreshComponent(*object.m_components[i]);
        }
        for (size_t i = 0; i < object.m_children.size(); ++i)
        {
            RefreshActivation(*object.m_children[i]);
        }
    }
    else
    {
        for (size_t i = 0; i < object.m_children.size(); ++i)
        {
            RefreshActivation(*object.m_children[i]);
        }
        for (size_t i = 0; i < object.m_components.size(); ++i)
        {
            RefreshComponent(*object.m_components[i]);
        }
    }
}

void Runtime::RefreshComponent(Component& component)
{
    if (component.m_destroyed || component.m_object == nullptr)
    {
        return;
    }
    Object& object = *component.m_object;
    if (object.m_scene != nullptr && object.m_scene->IsBuilding())
    {
        // The builder is still configuring fields; the scene load refreshes everything after it.
        return;
    }
    // Keeps the component alive if a callback destroys its object's last owner.
    auto keep = component.shared_from_this();
    if (object.m_activeInHierarchy && !component.m_awoken)
    {
        component.m_awoken = true;
        Call(component, Lifecycle::Awake);
    }
    bool shouldBeEnabled = object.m_activeInHierarchy && component.m_enabled && !component.m_destroyed;
    if (shouldBeEnabled && !component.m_enabledState)
    {
        component.m_enabledState = true;
        Enlist(component);
        if (!component.m_started && !component.m_startQueued)
        {
            component.m_startQueued = true;
            m_startQueue.push_back(component.weak_from_this());
        }
        Call(component, Lifecycle::OnEnable);
    }
    else if (!shouldBeEnabled && component.m_enabledState)
    {
        component.m_enabledState = false;
        Delist(component);
        Call(component, Lifecycle::OnDisable);
    }
    if (!object.m_activeInHierarchy)
    {
        component.StopAllRoutines();
    }
}

void Runtime::Destroy(Object& object)
{
    if (object.m_destroyRequested)
    {
        return;
    }
    object.m_destroyRequested = true;
    m_destroyObjects.push_back(object.weak_from_this());
}

void Runtime::Destroy(Component& component)
{
    if (component.m_destroyRequested)
    {
        return;
    }
    component.m_destroyRequested = true;
    m_destroyComponents.push_back(component.weak_from_this());
}

void Runtime::DestroyComponentNow(Component& component)
{
    if (component.m_destroyed)
    {
        return;
    }
    auto keep = component.shared_from_this();
    if (component.m_enabledState)
    {
        component.m_enabledState = false;
        Delist(component);
        Call(component, Lifecycle::OnDisable);
    }
    if (component.m_awoken)
    {
        Call(component, Lifecycle::OnDestroy);
    }
    component.StopAllRoutines();
    CancelInvokes(component);
    component.m_destroyed = true;
    m_components[component.m_slot] = nullptr;
    m_componentsHaveGaps = true;
    for (size_t phase = 0; phase < Component::kFramePhases; ++phase)
    {
        auto& members = m_phaseMembers[phase];
        size_t slot = component.m_phaseSlots[phase];
        if (slot < members.size() && members[slot] == &component)
        {
            members[slot] = nullptr;
            m_phasesHaveGaps = true;
        }
    }
    --m_liveComponents;
}

void Runtime::DestroyNow(Object& object)
{
    // Child-first; a callback that adds children during this is answered by the loop below.
    auto keep = object.shared_from_this();
    object.m_destroyRequested = true;
    for (size_t i = 0; i < object.m_children.size(); ++i)
    {
        DestroyNow(*object.m_children[i]);
    }
    for (size_t i = object.m_components.size(); i-- > 0;)
    {
        DestroyComponentNow(*object.m_components[i]);
    }
    object.m_activeInHierarchy = false;
}

void Runtime::ProcessDestroys()
{
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty())
    {
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (const auto& weak : objects)
        {
            auto object = weak.lock();
            if (!object)
            {
                continue;
            }
            DestroyNow(*object);
            if (Object* parent = object->m_parent)
            {
                std::erase(parent->m_children, object);
            }
            else if (object->m_scene != nullptr)
            {
                (void)object->m_scene->ReleaseRoot(*object);
            }
        }
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (const auto& weak : components)
        {
            auto component = weak.lock();
            if (!component)
            {
                continue;
            }
            DestroyComponentNow(*component);
            std::erase(component->m_object->m_components, component);
        }
    }
    CompactComponents();
}

void Runtime::CompactComponents()
{
    if (m_componentsHaveGaps)
    {
        std::erase(m_components, nullptr);
        for (size_t i = 0; i < m_components.size(); ++i)
        {
            m_components[i]->m_slot = i;
        }
        m_componentsHaveGaps = false;
    }
    if (m_phasesHaveGaps)
    {
        for (size_t phase = 0; phase < Component::kFramePhases; ++phase)
        {
            auto& members = m_phaseMembers[phase];
            std::erase(members, nullptr);
            for (size_t i = 0; i < members.size(); ++i)
            {
                members[i]->m_phaseSlots[phase] = i;
            }
        }
        m_phasesHaveGaps = false;
    }
}

void Runtime::DestroyScene(std::unique_ptr<Scene>& scene)
{
    if (!scene)
    {
        return;
    }
    // Callbacks may move objects out (to the surviving scene) or add roots; walk a copy.
    auto roots = scene->m_roots;
    for (const auto& root : roots)
    {
        if (&root->GetScene() == scene.get())
        {
            DestroyNow(*root);
        }
    }
    scene.reset();
    CompactComponents();
}

void Runtime::ReplaceScenes(const std::string& name, int buildIndex, const SceneBuilder& builder)
{
    DestroyScene(m_activeScene);
    m_activeScene.reset(new Scene(*this, name, buildIndex));
    Scene& scene = *m_activeScene;
    scene.m_building = true;
    try
    {
        builder(scene);
    }
    catch (const std::exception& e)
    {
        Log::Error("Exception while building scene '" + name + "': " + e.what());
    }
    catch (...)
    {
        Log::Error("Exception while building scene '" + name + "': unknown exception");
    }
    scene.m_building = false;
    auto roots = scene.m_roots;
    for (const auto& root : roots)
    {
        RefreshActivation(*root);
    }
}

} // namespace engine
