/*
 * Keeps a scene's root objects in creation or adoption order and lets a root pass between scenes
 * by release, then adopt.
 */
#include "platform/runtime/Scene.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

Object& Scene::CreateObject(std::string name)
{
    auto object = std::shared_ptr<Object>(new Object(*m_runtime, this, std::move(name)));
    object->m_activeInHierarchy = true;
    // Taken before the move below leaves `object` null.
    Object& result = *object;
    m_roots.push_back(std::move(object));
    m_runtime->TreeChanged();
    return result;
}

void Scene::AdoptRoot(std::shared_ptr<Object> root)
{
    root->m_scene = this;
    m_roots.push_back(std::move(root));
    m_runtime->TreeChanged();
}

// Null when `root` is not in this scene's list; a released root keeps its old `m_scene` until
// adopted.
std::shared_ptr<Object> Scene::ReleaseRoot(Object& root)
{
    auto found =
        std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (found == m_roots.end())
    {
        return nullptr;
    }
    // Moved out first, since erasing the slot drops the list's reference.
    std::shared_ptr<Object> released = std::move(*found);
    m_roots.erase(found);
    return released;
}

} // namespace engine
