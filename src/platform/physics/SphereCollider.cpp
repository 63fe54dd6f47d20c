/*
 * Intersects rays with a sphere in world space by solving the quadratic for the distance along the
 * ray. Both queries first bring the cached centre and radius up to date, so the setters need only
 * invalidate the pose.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/runtime/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::RefreshShape() const
{
    WorldPose pose;
    if (!RefreshPose(pose))
    {
        return;
    }
    m_worldCenter = pose.TransformPoint(m_center);
    float scale = std::max({ std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z) });
    m_worldRadius = std::fabs(m_radius) * scale;
}

bool SphereCollider::Intersect(const Ray& ray, float maxDistance, ColliderHit& hit) const
{
    RefreshShape();
    Vector3 offset = ray.origin - m_worldCenter;
    float along = Vector3::Dot(offset, ray.direction);
    float outside = Vector3::Dot(offset, offset) - m_worldRadius * m_worldRadius;
    // Starting inside (outside <= 0) is no hit, as for every collider.
    if (outside <= 0 || along > 0)
    {
        return false;
    }
    // With a unit direction the surface is crossed at -along ± sqrt(discriminant): a centre 5
    // ahead with radius 1 gives along -5, outside 24, discriminant 1 and distance 4.
    float discriminant = along * along - outside;
    if (discriminant < 0)
    {
        return false;
    }
    float distance = -along - std::sqrt(discriminant);
    if (distance < 0 || distance > maxDistance)
    {
        return false;
    }
    hit.distance = distance;
    hit.normal = (ray.GetPoint(distance) - m_worldCenter).Normalized();
    return true;
}

Vector3 SphereCollider::WorldCenter() const
{
    RefreshShape();
    return m_worldCenter;
}

} // namespace engine
