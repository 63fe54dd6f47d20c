#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class Runtime;

// The callbacks of a component's life, dispatched in one place (`Runtime::Call`).
enum class Lifecycle : uint8_t
{
    Created,
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    OnApplicationQuit,
};

std::string_view LifecycleName(Lifecycle callback);

// A behaviour attached to an object. Created only through `Object::AddComponent<T>(args...)`,
// owned by its object, destroyed with it (or by `Runtime::Destroy(component)`, at the end of
// the frame).
//
// Life: Created (once, inside AddComponent, active object or not) -> Awake (once, when its object
// is first active) -> OnEnable -> Start (once, before its
// first update) -> FixedUpdate / Update / LateUpdate each frame while enabled and its object is
// active -> OnDisable -> OnDestroy. Override the callbacks you need; all do nothing by default.
//
//   class Blinker : public engine::Component
//   {
//   protected:
//       void Start() override { StartRoutine(Blink()); }   // ends with the component
//
//   private:
//       engine::Routine Blink()
//       {
//           engine::Ref<engine::Object> lamp = GetObject().FindChild("Lamp")->SelfRef();
//           while (true)
//           {
//               co_await engine::WaitForSeconds(0.5);
//               engine::Object* target = lamp.Get();   // looked up after every wait
//               if (target == nullptr)
//               {
//                   co_return;                            // the lamp is gone
//               }
//               target->SetActive(!target->IsActiveSelf());
//           }
//       }
//   };
//   object.AddComponent<Blinker>();
class Component : public std::enable_shared_from_this<Component>
{
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Valid for the component's whole life: it is attached before any callback runs.
    Object& GetObject() const { return *m_object; }
    Runtime& GetRuntime() const;

    bool IsEnabled() const { return m_enabled; }
    // Enabling an enabled component does nothing; callbacks follow at once if its object is active.
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: it is receiving updates.
    bool IsActiveAndEnabled() const { return m_enabledState; }
    bool IsDestroyed() const { return m_destroyed; }

    // Lookups on the same object.
    template <class T> T* GetComponent() const;

    // A weak handle to this component.
    template <class T = Component> Ref<T> SelfRef()
    {
        return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(shared_from_this())));
    }

    // Routines. The component owns what it starts: they end without resuming when it is
    // destroyed or its object is deactivated. Starting one on an inactive object logs a warning
    // and does nothing (as there is nothing to run it).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Calls `action` after `delaySeconds` of scaled time, once; every call schedules on its own.
    // Dropped when the component is destroyed; deactivation does not cancel it.
    void Invoke(std::function<void()> action, double delaySeconds);
    // Drops every pending Invoke of this component.
    void CancelInvokes();
    bool IsInvoking() const;

    // "TypeName on 'object name'", for log lines.
    std::string Describe() const;
    std::string TypeName() const;

protected:
    Component() = default;

    // For what belongs to the component's creation whatever its object's state, such as joining a
    // list in creation order; the scene has not configured its fields yet.
    virtual void Created() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class Object;
    friend class Runtime;

    Object* m_object { nullptr };
    std::vector<RoutineId> m_routines;
    // Place in the runtime's update list.
    size_t m_slot { 0 };
    bool m_enabled { true };
    // What the callbacks said last: OnEnable ran and OnDisable has not.
    bool m_enabledState { false };
    bool m_awoken { false };
    bool m_started { false };
    bool m_startQueued { false };
    bool m_destroyRequested { false };
    bool m_destroyed { false };
};

} // namespace engine
