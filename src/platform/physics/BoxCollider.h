#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A box of `size` local units around `center`, turned and scaled with its object.
//
//   auto& box = button.AddComponent<engine::BoxCollider>();
//   box.SetSize({ 0.2f, 0.1f, 0.02f });
//   button.SetTag("Button0");
class BoxCollider : public Collider
{
public:
    Vector3 Size() const { return m_size; }
    void SetSize(Vector3 size)
    {
        m_size = size;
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
    // World to box space (rotation undone, scale divided out), kept while the pose holds.
    struct Shape
    {
        float toLocal[3][3] { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
        Vector3 position;
        Vector3 worldCenter;
        // Of the sphere around the box: most rays that miss are told so by it alone.
        float boundingRadius { 0 };
        bool degenerate { false };
    };
    const Shape& CurrentShape() const;

    Vector3 m_size { 1, 1, 1 };
    Vector3 m_center;
    mutable Shape m_shape;
};

} // namespace engine
