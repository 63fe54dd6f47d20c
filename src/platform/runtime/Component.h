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

namespace detail {
size_t NextListingKey();
// One number per kind of component that keeps a listing (`Component::ListWhileEnabled<T>`).
template <class T> size_t ListingKey()
{
    static const size_t key = NextListingKey();
    return key;
}
} // namespace detail

// A behaviour attached to an object. Created only through `Object::AddComponent<T>(args...)`,
// owned by its object, destroyed with it (or by `Runtime::Destroy(component)`, at the end of
// the frame).
//
// Life: Created (once, inside AddComponent, active object or not) -> Awake (once, when its object
// is first active) -> OnEnable -> Start (once, before its
// first update) -> FixedUpdate / Update / LateUpdate each frame while enabled and its object is
// active -> OnDisable -> OnDestroy. Override the callbacks you need; all do nothing by default.
// The runtime calls FixedUpdate, Update and LateUpdate only on components whose class has its own:
// the first call of the default one takes the component off that phase's list for good, so an
// override must not call `Component::Update()` itself.
//
//   class Blinker : public engine::Component
//   {
//   protected:
//       void Start() override { StartRoutine(Blink()); }   // ends with the component
//
//   private:
//       engine::Routine<> Blink()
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
    RoutineId StartRoutine(Routine<> routine);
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

    // Keeps the component in `Runtime::Enabled<T>()` while it is enabled on an active object; for
    // the constructors of kinds that are looked up every frame (cameras, renderers, canvases), so
    // that finding them costs their number, not the scene's size.
    template <class T> void ListWhileEnabled() { m_listings.push_back({ detail::ListingKey<T>(), 0 }); }

    // For what belongs to the component's creation whatever its object's state, such as joining a
    // list in creation order; the scene has not configured its fields yet.
    virtual void Created() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class Object;
    friend class Runtime;

    // The phases that are called every frame, each a bit of `m_phases`.
    static constexpr uint8_t kFixedUpdatePhase = 1;
    static constexpr uint8_t kUpdatePhase = 2;
    static constexpr uint8_t kLateUpdatePhase = 4;
    static constexpr size_t kFramePhases = 3;

    struct Listing
    {
        size_t key { 0 };
        // Place among the listing's members while enabled.
        size_t slot { 0 };
    };

    Object* m_object { nullptr };
    std::vector<RoutineId> m_routines;
    std::vector<Listing> m_listings;
    // Place in the runtime's list of components, and in its list of each frame phase.
    size_t m_slot { 0 };
    size_t m_phaseSlots[kFramePhases] {};
    // Frame phases the class implements, as far as the runtime knows: a bit goes when the default
    // callback runs.
    uint8_t m_phases { kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase };
    // Place in a walk of the loaded scenes, valid while the runtime's tree order is.
    size_t m_treeOrder { 0 };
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
