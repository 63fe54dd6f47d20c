/*
 * Turns angles and directions into rotation quaternions and applies those to vectors. Euler chains
 * three AngleAxis results, while LookRotation builds perpendicular right, up and forward axes and
 * converts that frame. The vector operator* then rotates with two cross products and needs no
 * matrix.
 */
#include "platform/runtime/Math.h"

namespace engine {

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    // The quaternion holds half the angle: 90 degrees about up gives half = 45 degrees and { 0,
    // 0.707, 0, 0.707 }, which turns forward into right.
    Vector3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return { n.x * s, n.y * s, n.z * s, std::cos(half) };
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    Vector3 f = forward.Normalized();
    if (f.Length() == 0)
    {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.Length() == 0)
    {
        // Looking straight along `up`: any right vector will do.
        r = Vector3::Cross(Vector3::Forward(), f).Normalized();
        if (r.Length() == 0)
        {
            r = Vector3::Right();
        }
    }
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    // In each branch s is four times the component taken from the square root, and the others are
    // divided by it. Choosing by trace or largest diagonal entry keeps s away from zero: a half
    // turn about up has trace -1, takes the u.y branch with s = 4 and gives { 0, 1, 0, 0 }.
    if (trace > 0)
    {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = { (u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s };
    }
    else if (r.x > u.y && r.x > f.z)
    {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = { 0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s };
    }
    else if (u.y > f.z)
    {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = { (u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s };
    }
    else
    {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = { (f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s };
    }
    return q;
}

Vector3 Quaternion::operator*(Vector3 v) const
{
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q { x, y, z };
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

} // namespace engine
