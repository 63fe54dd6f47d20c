#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Scene;

// Whether a lookup also walks inactive objects.
enum class FindInactive
{
    Exclude,
    Include,
};

// Position, rotation and scale relative to the parent.
struct Transform
{
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale { 1, 1, 1 };
};

// A node of a scene's tree: name, tag, layer, active flag, parent, ordered children, transform
// and the components attached to it. Created through `Scene::CreateObject`,
// `Runtime::CreateObject` or `CreateChild`; destroyed by `Runtime::Destroy` at the end of the
// frame, children with it.
//
//   engine::Object& player = scene.CreateObject("Player");
//   player.CreateChild("Hat").AddComponent<engine::SpriteRenderer>();
//   player.SetActive(false);                       // disables the whole subtree at once
//   auto* hat = player.GetComponentInChildren<engine::SpriteRenderer>(engine::FindInactive::Include);
//   engine::Ref<engine::Object> link = player.SelfRef();   // empty once the player is destroyed
class Object : public std::enable_shared_from_this<Object>
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    // --- Identity
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    Runtime& GetRuntime() const { return *m_runtime; }
    // The scene the object belongs to (its root's scene).
    Scene& GetScene() const;
    Ref<Object> SelfRef() { return Ref<Object>(weak_from_this()); }

    // --- Activation
    bool IsActiveSelf() const { return m_activeSelf; }
    // Active itself and every ancestor active.
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    // Runs the enable or disable callbacks of this subtree at once (see Runtime::Refresh for the
    // order).
    void SetActive(bool active);
    // Destroy has been asked for; the object goes at the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }

    // --- Hierarchy
    Object* Parent() const { return m_parent; }
    // Moves the object under `parent` (null: a root of its scene), last among the children.
    // The local transform is kept.
    void SetParent(Object* parent);
    size_t ChildCount() const { return m_children.size(); }
    // Children in order; 0 <= index < ChildCount(): an index past the last child is the caller's
    // mistake and stops the program, naming the object.
    Object& Child(size_t index) const;
    const std::vector<std::shared_ptr<Object>>& Children() const { return m_children; }
    int SiblingIndex() const;
    // Creates an active child, last among the children.
    Object& CreateChild(std::string name);
    // A direct child by name, or a path of names separated by '/'; null when absent.
    Object* FindChild(std::string_view path) const;

    // --- Transform
    Transform& LocalTransform() { return m_transform; }
    const Transform& LocalTransform() const { return m_transform; }
    void SetLocalPosition(Vector3 position) { m_transform.localPosition = position; }
    void SetLocalRotation(Quaternion rotation) { m_transform.localRotation = rotation; }
    void SetLocalScale(Vector3 scale) { m_transform.localScale = scale; }
    Vector3 WorldPosition() const;
    Quaternion WorldRotation() const;
    Vector3 LossyScale() const;
    void SetWorldPosition(Vector3 position);
    void SetWorldRotation(Quaternion rotation);
    Vector3 Forward() const { return WorldRotation() * Vector3::Forward(); }
    Vector3 Up() const { return WorldRotation() * Vector3::Up(); }
    Vector3 Right() const { return WorldRotation() * Vector3::Right(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // --- Components
    // Attaches a new component. On an active object it is awake and enabled before this returns
    // (unless its scene is still being built, when that happens after the builder); on an
    // inactive one, Awake waits for the object's first activation.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    // First component of type T (or derived), null when none; destroyed-but-pending ones count
    // until the end of the frame.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Asks for the destruction of the first component of type T; false when there is none.
    template <class T> bool RemoveComponent();
    // This object first, then children depth-first.
    template <class T> T* GetComponentInChildren(FindInactive inactive = FindInactive::Exclude) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(FindInactive inactive = FindInactive::Exclude) const;
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Runtime;
    friend class Scene;

    Object(Runtime& runtime, Scene* scene, std::string name);
    void Attach(std::shared_ptr<Component> component);
    void DestroyComponent(Component& component);
    template <class T, class Visit> bool VisitChildren(FindInactive inactive, Visit&& visit) const;

    Runtime* m_runtime { nullptr };
    Scene* m_scene { nullptr };
    Object* m_parent { nullptr };
    std::string m_name;
    std::string m_tag { "Untagged" };
    int m_layer { 0 };
    Transform m_transform;
    std::vector<std::shared_ptr<Object>> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
    bool m_activeSelf { true };
    bool m_activeInHierarchy { false };
    bool m_destroyRequested { false };
};

// --- Templates ---------------------------------------------------------------------------------

template <class T, class... Args> T& Object::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component));
    return result;
}

template <class T> bool Object::RemoveComponent()
{
    T* component = GetComponent<T>();
    if (component == nullptr)
    {
        return false;
    }
    DestroyComponent(*component);
    return true;
}

template <class T> T* Object::GetComponent() const
{
    for (const auto& component : m_components)
    {
        if (auto* match = dynamic_cast<T*>(component.get()))
        {
            return match;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> Object::GetComponents() const
{
    std::vector<T*> result;
    for (const auto& component : m_components)
    {
        if (auto* match = dynamic_cast<T*>(component.get()))
        {
            result.push_back(match);
        }
    }
    return result;
}

template <class T, class Visit> bool Object::VisitChildren(FindInactive inactive, Visit&& visit) const
{
    if (inactive == FindInactive::Exclude && !m_activeInHierarchy)
    {
        return true;
    }
    for (const auto& component : m_components)
    {
        if (auto* match = dynamic_cast<T*>(component.get()))
        {
            if (!visit(match))
            {
                return false;
            }
        }
    }
    for (const auto& child : m_children)
    {
        if (!child->VisitChildren<T>(inactive, visit))
        {
            return false;
        }
    }
    return true;
}

template <class T> T* Object::GetComponentInChildren(FindInactive inactive) const
{
    T* found = nullptr;
    VisitChildren<T>(inactive, [&](T* match) {
        found = match;
        return false;
    });
    return found;
}

template <class T> std::vector<T*> Object::GetComponentsInChildren(FindInactive inactive) const
{
    std::vector<T*> result;
    VisitChildren<T>(inactive, [&](T* match) {
        result.push_back(match);
        return true;
    });
    return result;
}

template <class T> T* Object::GetComponentInParent() const
{
    for (const Object* object = this; object != nullptr; object = object->m_parent)
    {
        if (T* match = object->GetComponent<T>())
        {
            return match;
        }
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const
{
    return m_object->GetComponent<T>();
}

} // namespace engine
