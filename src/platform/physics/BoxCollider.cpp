#include "platform/physics/BoxCollider.h"

#include "platform/runtime/Object.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

float Axis(const Vector3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3 Apply(const float m[3][3], Vector3 v)
{
    return { m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
             m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z };
}

} // namespace

const BoxCollider::Shape& BoxCollider::CurrentShape() const
{
    WorldPose pose;
    if (!RefreshPose(pose))
    {
        return m_shape;
    }
    m_shape.position = pose.position;
    m_shape.worldCenter = pose.TransformPoint(m_center);
    m_shape.degenerate = pose.scale.x == 0 || pose.scale.y == 0 || pose.scale.z == 0;
    m_shape.boundingRadius = (Vector3::Scale(m_size, pose.scale) * 0.5f).Length();
    if (m_shape.degenerate)
    {
        return m_shape;
    }
    // Row i of the inverse rotation is the world direction of local axis i; dividing by the
    // scale makes a world offset into box units.
    Quaternion rotation = pose.rotation;
    Vector3 axes[3] = { rotation * Vector3::Right(), rotation * Vector3::Up(),
                        rotation * Vector3::Forward() };
    float inverseScale[3] = { 1 / pose.scale.x, 1 / pose.scale.y, 1 / pose.scale.z };
    for (int row = 0; row < 3; ++row)
    {
        m_shape.toLocal[row][0] = axes[row].x * inverseScale[row];
        m_shape.toLocal[row][1] = axes[row].y * inverseScale[row];
        m_shape.toLocal[row][2] = axes[row].z * inverseScale[row];
    }
    return m_shape;
}

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, ColliderHit& hit) const
{
    const Shape& shape = CurrentShape();
    if (shape.degenerate)
    {
        return false;
    }
    Vector3 toCenter = shape.worldCenter - ray.origin;
    float along = Vector3::Dot(toCenter, ray.direction);
    float radius = shape.boundingRadius;
    if (Vector3::Dot(toCenter, toCenter) - along * along > radius * radius || along + radius < 0 ||
        along - radius > maxDistance)
    {
        return false;
    }
    // In the box's own space the ray keeps its parameter: a point at distance t along the world
    // ray is at t along the local one, so the entry parameter is the world distance.
    Vector3 origin = Apply(shape.toLocal, ray.origin - shape.position) - m_center;
    Vector3 direction = Apply(shape.toLocal, ray.direction);
    Vector3 half { std::fabs(m_size.x) / 2, std::fabs(m_size.y) / 2, std::fabs(m_size.z) / 2 };

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        float o = Axis(origin, axis);
        float d = Axis(direction, axis);
        float h = Axis(half, axis);
        if (std::fabs(d) < 1e-12f)
        {
            if (o < -h || o > h)
            {
                return false;
            }
            continue;
        }
        float near = (-h - o) / d;
        float far = (h - o) / d;
        if (near > far)
        {
            std::swap(near, far);
        }
        if (near > enter)
        {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
        if (enter > exit)
        {
            return false;
        }
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance)
    {
        return false;
    }
    // The face normal in world space is the transposed map applied to the local axis: it stays
    // perpendicular to faces under a non-uniform scale.
    float sign = Axis(direction, enterAxis) > 0 ? -1.0f : 1.0f;
    const float* row = shape.toLocal[enterAxis];
    hit.distance = enter;
    hit.normal = (Vector3 { row[0], row[1], row[2] } * sign).Normalized();
    return true;
}

Vector3 BoxCollider::WorldCenter() const
{
    return CurrentShape().worldCenter;
}

} // namespace engine
