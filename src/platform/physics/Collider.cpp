#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

#include <array>
#include <cstring>

namespace engine {

void Collider::OnEnable()
{
    Runtime& runtime = GetRuntime();
    PhysicsWorld* world = runtime.GetFacility<PhysicsWorld>();
    if (world == nullptr)
    {
        runtime.SetFacility(std::make_shared<PhysicsWorld>());
        world = runtime.GetFacility<PhysicsWorld>();
    }
    world->Add(*this);
}

void Collider::OnDisable()
{
    if (PhysicsWorld* world = GetRuntime().GetFacility<PhysicsWorld>())
    {
        world->Remove(*this);
    }
}

bool Collider::RefreshPose(WorldPose& pose) const
{
    const Object* node = &GetObject();
    size_t depth = 0;
    bool same = m_cacheValid;
    for (; node != nullptr && depth < kCachedDepth; node = node->Parent(), ++depth)
    {
        // Transform is ten floats without padding: a byte comparison is exact, and two equal values
        // spelled in other bits (0 and -0) only cost a recomputation.
        // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
        same = same && depth < m_cachedDepth && m_cachedChain[depth] == node &&
               std::memcmp(&m_cachedLocals[depth], &node->LocalTransform(), sizeof(Transform)) == 0;
        // NOLINTEND(bugprone-suspicious-memory-comparison)
    }
    if (node != nullptr)
    {
        m_cacheValid = false;
        pose = WorldPose::Of(GetObject());
        return true;
    }
    if (same && depth == m_cachedDepth)
    {
        return false;
    }
    node = &GetObject();
    for (size_t i = 0; i < depth; ++i, node = node->Parent())
    {
        m_cachedChain[i] = node;
        m_cachedLocals[i] = node->LocalTransform();
    }
    m_cachedDepth = depth;
    m_cacheValid = true;
    pose = WorldPose::Of(GetObject());
    return true;
}

WorldPose WorldPose::Of(const Object& object)
{
    // The object's own accessors walk the tree once per quantity and again per level; a cast
    // against hundreds of colliders wants one walk each.
    constexpr size_t kInlineDepth = 32;
    std::array<const Object*, kInlineDepth> chain {};
    size_t depth = 0;
    const Object* deepest = &object;
    for (const Object* node = &object; node != nullptr && depth < kInlineDepth; node = node->Parent())
    {
        chain[depth++] = node;
        deepest = node;
    }
    WorldPose pose;
    if (deepest->Parent() != nullptr)
    {
        // Deeper than the inline chain: the rare case pays for the object's own walk.
        pose.position = deepest->Parent()->WorldPosition();
        pose.rotation = deepest->Parent()->WorldRotation();
        pose.scale = deepest->Parent()->LossyScale();
    }
    for (size_t i = depth; i-- > 0;)
    {
        const Transform& local = chain[i]->LocalTransform();
        pose.position = pose.TransformPoint(local.localPosition);
        pose.rotation = pose.rotation * local.localRotation;
        pose.scale = Vector3::Scale(pose.scale, local.localScale);
    }
    return pose;
}

} // namespace engine
