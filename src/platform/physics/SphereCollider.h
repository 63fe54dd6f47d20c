#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A sphere of `radius` local units around `center`. Under a non-uniform scale it stays a sphere,
// sized by the largest of the three scale factors.
class SphereCollider : public Collider
{
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius)
    {
        m_radius = radius;
        InvalidatePose();
    }
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center)
    {
        m_center = center;
        InvalidatePose();
    }

    bool Intersect(const Ray& ray, float maxDistance, ColliderHit& hit) const override;
    Vector3 WorldCenter() const override;

private:
    void RefreshShape() const;

    float m_radius { 0.5f };
    Vector3 m_center;
    // In world space, kept while the pose holds.
    mutable Vector3 m_worldCenter;
    mutable float m_worldRadius { 0 };
};

} // namespace engine
