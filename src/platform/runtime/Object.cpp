/*
 * Keeps the object tree consistent while nodes are created, moved, switched on or off and given
 * components, and works out world transforms from local ones. A parent's child list holds shared
 * pointers to its children and the scene holds the roots, while the link back to the parent is a
 * plain pointer. World position, rotation and scale are not cached: every call walks up the parent
 * chain. Changes of shape or activation are passed to the runtime once the object's own fields are
 * up to date.
 */
#include "platform/runtime/Object.h"

#include "platform/runtime/Expect.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"

#include <algorithm>

namespace engine {

Object::Object(Runtime& runtime, Scene* scene, std::string name)
    : m_runtime(&runtime), m_scene(scene), m_name(std::move(name))
{}

Object::~Object() = default;

Scene& Object::GetScene() const
{
    return *m_scene;
}

void Object::SetActive(bool active)
{
    if (m_activeSelf == active)
    {
        return;
    }
    m_activeSelf = active;
    m_runtime->RefreshActivation(*this);
}

namespace {

// The setter comes in as a function because m_scene is private: the lambda written inside
// SetParent may touch it, this free function may not.
void SetSceneOfSubtree(Object& object, Scene* scene, void (*assign)(Object&, Scene*))
{
    assign(object, scene);
    for (const auto& child : object.Children())
    {
        SetSceneOfSubtree(*child, scene, assign);
    }
}

} // namespace

void Object::SetParent(Object* parent)
{
    if (parent == m_parent)
    {
        return;
    }
    // Walking up from the new parent finds a cycle before anything has been changed, so a refused
    // move leaves the tree as it was.
    for (Object* ancestor = parent; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        if (ancestor == this)
        {
            Log::Error("Cannot make '" + m_name + "' a child of itself or of its own descendant");
            return;
        }
    }
    std::shared_ptr<Object> self;
    if (m_parent != nullptr)
    {
        auto& siblings = m_parent->m_children;
        auto found =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
        // This copy keeps the object alive once its entry in the old parent's list is erased.
        self = *found;
        siblings.erase(found);
    }
    else
    {
        self = m_scene->ReleaseRoot(*this);
    }
    m_parent = parent;
    // An object that becomes a root stays in its current scene; only a new parent can bring
    // another one.
    Scene* scene = parent != nullptr ? parent->m_scene : m_scene;
    if (parent != nullptr)
    {
        parent->m_children.push_back(std::move(self));
    }
    else
    {
        scene->AdoptRoot(std::move(self));
    }
    m_runtime->TreeChanged();
    if (scene != m_scene)
    {
        SetSceneOfSubtree(*this, scene, [](Object& o, Scene* s) { o.m_scene = s; });
    }
    m_runtime->RefreshActivation(*this);
}

Object& Object::Child(size_t index) const
{
    if (index >= m_children.size())
    {
        Abort("Object::Child(" + std::to_string(index) + ") of '" + m_name + "', which has " +
              std::to_string(m_children.size()) + " children");
    }
    return *m_children[index];
}

int Object::SiblingIndex() const
{
    const auto& siblings = m_parent != nullptr ? m_parent->m_children : m_scene->Roots();
    for (size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i].get() == this)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Object& Object::CreateChild(std::string name)
{
    auto child = std::shared_ptr<Object>(new Object(*m_runtime, m_scene, std::move(name)));
    child->m_parent = this;
    // The child's own flag starts true, so its effective state is simply the parent's.
    child->m_activeInHierarchy = m_activeInHierarchy;
    Object& result = *child;
    m_children.push_back(std::move(child));
    m_runtime->TreeChanged();
    return result;
}

Object* Object::FindChild(std::string_view path) const
{
    const Object* current = this;
    while (!path.empty() && current != nullptr)
    {
        // For "Hat/Feather" the first pass looks for "Hat" and leaves "Feather", the second leaves
        // an empty path and ends the loop. The first child with a matching name is taken with no
        // backtracking, and an empty path returns this object.
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& child : current->m_children)
        {
            if (child->m_name == name)
            {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

Vector3 Object::WorldPosition() const
{
    return m_parent != nullptr ? m_parent->TransformPoint(m_transform.localPosition)
                               : m_transform.localPosition;
}

Quaternion Object::WorldRotation() const
{
    return m_parent != nullptr ? m_parent->WorldRotation() * m_transform.localRotation
                               : m_transform.localRotation;
}

Vector3 Object::LossyScale() const
{
    // Scales multiply axis by axis and ignore rotations between the levels, hence lossy.
    return m_parent != nullptr ? Vector3::Scale(m_parent->LossyScale(), m_transform.localScale)
                               : m_transform.localScale;
}

void Object::SetWorldPosition(Vector3 position)
{
    m_transform.localPosition = m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position;
}

void Object::SetWorldRotation(Quaternion rotation)
{
    // World rotation is parent * local, so the parent's inverse must be applied on the left.
    m_transform.localRotation =
        m_parent != nullptr ? m_parent->WorldRotation().Inverse() * rotation : rotation;
}

Vector3 Object::TransformPoint(Vector3 local) const
{
    return WorldPosition() + WorldRotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Object::InverseTransformPoint(Vector3 world) const
{
    Vector3 scale = LossyScale();
    Vector3 unrotated = WorldRotation().Inverse() * (world - WorldPosition());
    // An axis scaled to zero cannot be undone and gives 0. Otherwise, without rotation, world 10
    // with position 4 and scale 2 gives 3.
    auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return { divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z) };
}

void Object::Attach(std::shared_ptr<Component> component)
{
    // Taken before the move below, which leaves the shared pointer empty.
    Component& attached = *component;
    attached.m_object = this;
    m_components.push_back(std::move(component));
    m_runtime->Register(attached);
    m_runtime->Call(attached, Lifecycle::Created);
    m_runtime->RefreshComponent(attached);
}

void Object::DestroyComponent(Component& component)
{
    m_runtime->Destroy(component);
}

} // namespace engine
