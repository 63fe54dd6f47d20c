/*
 * Connects a component to the runtime that drives it. The component keeps its flags and the ids of
 * routines it started, while the runtime and its scheduler do the running, so most methods check
 * that the component is attached and then pass the call on. The default frame callbacks work
 * differently: running one records that the class has no override for that phase.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

std::string_view LifecycleName(Lifecycle callback)
{
    switch (callback)
    {
    case Lifecycle::Created:
        return "Created";
    case Lifecycle::Awake:
        return "Awake";
    case Lifecycle::OnEnable:
        return "OnEnable";
    case Lifecycle::Start:
        return "Start";
    case Lifecycle::FixedUpdate:
        return "FixedUpdate";
    case Lifecycle::Update:
        return "Update";
    case Lifecycle::LateUpdate:
        return "LateUpdate";
    case Lifecycle::OnDisable:
        return "OnDisable";
    case Lifecycle::OnDestroy:
        return "OnDestroy";
    case Lifecycle::OnApplicationQuit:
        return "OnApplicationQuit";
    }
    // Reached only by a value outside the enum.
    return "callback";
}

namespace detail {
// Keys follow the order of first use, so they can differ between runs and must not be saved.
size_t NextListingKey()
{
    static size_t next = 0;
    return next++;
}
} // namespace detail

void Component::FixedUpdate()
{
    // With all phases set, 7 becomes 6. The cast is needed because ~ widens its operand to int.
    m_phases &= static_cast<uint8_t>(~kFixedUpdatePhase);
}

void Component::Update()
{
    m_phases &= static_cast<uint8_t>(~kUpdatePhase);
}

void Component::LateUpdate()
{
    m_phases &= static_cast<uint8_t>(~kLateUpdatePhase);
}

Runtime& Component::GetRuntime() const
{
    // Does not test m_object, so the methods below check it before calling this.
    return m_object->GetRuntime();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    // Stored before the refresh so the runtime sees the new value, and stored even when
    // unattached, so a constructor can disable its component.
    m_enabled = enabled;
    if (m_object != nullptr && !m_destroyed)
    {
        GetRuntime().RefreshComponent(*this);
    }
}

RoutineId Component::StartRoutine(Routine<> routine)
{
    if (m_object == nullptr || m_destroyed || !m_object->IsActiveInHierarchy())
    {
        Log::Warning("Routine couldn't be started because the object '" +
                     (m_object != nullptr ? m_object->Name() : std::string("?")) + "' is inactive");
        return {};
    }
    auto& scheduler = GetRuntime().Routines();
    // Ended routines are forgotten here, which keeps the list from growing with every start.
    std::erase_if(m_routines, [&](RoutineId id) { return !scheduler.IsRunning(id); });
    RoutineId id = scheduler.Start(std::move(routine), this);
    // The routine may already be over when Start returns; then there is nothing to remember.
    if (scheduler.IsRunning(id))
    {
        m_routines.push_back(id);
    }
    return id;
}

void Component::StopRoutine(RoutineId id)
{
    if (m_object != nullptr)
    {
        // The id stays in m_routines until the next StartRoutine or StopAllRoutines removes it.
        GetRuntime().Routines().Stop(id);
    }
}

void Component::StopAllRoutines()
{
    if (m_routines.empty() || m_object == nullptr)
    {
        return;
    }
    // Stopping destroys coroutine frames, whose destructors may start routines on us again.
    std::vector<RoutineId> routines;
    routines.swap(m_routines);
    auto& scheduler = GetRuntime().Routines();
    // Routines started during this loop land in the emptied m_routines and are not stopped by this
    // call.
    for (RoutineId id : routines)
    {
        scheduler.Stop(id);
    }
}

bool Component::IsRoutineRunning(RoutineId id) const
{
    return m_object != nullptr && GetRuntime().Routines().IsRunning(id);
}

void Component::Invoke(std::function<void()> action, double delaySeconds)
{
    // Unlike StartRoutine, this accepts an inactive object; an unattached or destroyed component
    // drops the action silently.
    if (m_object != nullptr && !m_destroyed)
    {
        GetRuntime().ScheduleInvoke(*this, std::move(action), delaySeconds);
    }
}

void Component::CancelInvokes()
{
    if (m_object != nullptr)
    {
        GetRuntime().CancelInvokes(*this);
    }
}

bool Component::IsInvoking() const
{
    return m_object != nullptr && GetRuntime().HasInvokes(*this);
}

std::string Component::TypeName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled text is allocated with malloc, hence free as the deleter. If demangling fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
    // Log lines name the class as the code does, without its namespaces.
    size_t templateStart = name.find('<');
    // Searching back from the first '<' ignores qualifiers in template arguments:
    // "engine::Holder<game::Item>" becomes "Holder<game::Item>".
    size_t qualifier = name.rfind("::", templateStart);
    return qualifier == std::string::npos ? name : name.substr(qualifier + 2);
}

std::string Component::Describe() const
{
    return TypeName() + " on '" + (m_object != nullptr ? m_object->Name() : std::string()) + "'";
}

} // namespace engine
