/*
 * Small value types for vector and rotation arithmetic. The constants fix the axes as x right, y
 * up and z forward, and Cross(Up(), Forward()) gives Right(). Angles enter in degrees and are
 * scaled by kDegToRad before they reach the trigonometric functions. A default vector is zero but
 * a default quaternion is the identity, so an unset rotation leaves vectors unchanged.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2
{
    float x { 0 };
    float y { 0 };

    Vector2 operator+(Vector2 o) const { return { x + o.x, y + o.y }; }
    Vector2 operator-(Vector2 o) const { return { x - o.x, y - o.y }; }
    Vector2 operator*(float s) const { return { x * s, y * s }; }
    // Exact comparison of the floats, with no tolerance; results of different calculations can
    // differ in the last bits.
    bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3
{
    float x { 0 };
    float y { 0 };
    float z { 0 };

    static constexpr Vector3 Zero() { return { 0, 0, 0 }; }
    static constexpr Vector3 One() { return { 1, 1, 1 }; }
    static constexpr Vector3 Forward() { return { 0, 0, 1 }; }
    static constexpr Vector3 Up() { return { 0, 1, 0 }; }
    static constexpr Vector3 Right() { return { 1, 0, 0 }; }

    Vector3 operator+(Vector3 o) const { return { x + o.x, y + o.y, z + o.z }; }
    Vector3 operator-(Vector3 o) const { return { x - o.x, y - o.y, z - o.z }; }
    Vector3 operator-() const { return { -x, -y, -z }; }
    Vector3 operator*(float s) const { return { x * s, y * s, z * s }; }
    Vector3 operator/(float s) const { return { x / s, y / s, z / s }; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // The zero vector stays zero.
    Vector3 Normalized() const
    {
        float length = Length();
        return length > 0 ? *this / length : Vector3 {};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments matters: swapping them negates the result. It is zero for parallel
    // vectors, which LookRotation uses to detect an unusable up direction.
    static Vector3 Cross(Vector3 a, Vector3 b)
    {
        return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return { a.x * b.x, a.y * b.y, a.z * b.z }; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // `t` is not clamped, so values outside 0 to 1 extrapolate: from 2 to 6 with t = 1.5 gives 8.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

// Unit quaternion; angles in degrees where a function takes angles, as scene data is written.
struct Quaternion
{
    float x { 0 };
    float y { 0 };
    float z { 0 };
    float w { 1 };

    static constexpr Quaternion Identity() { return { 0, 0, 0, 1 }; }
    // Rotation about z, then x, then y (the usual order for scene data authored as Euler angles).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    // Composes rotations right to left: (a * b) * v equals a * (b * v), so `o` acts first.
    // Swapping the factors generally gives another rotation.
    Quaternion operator*(const Quaternion& o) const
    {
        return { w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                 w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z };
    }
    Vector3 operator*(Vector3 v) const;
    // The conjugate, which equals the inverse only at unit length; no division by the squared
    // length is made here.
    Quaternion Inverse() const { return { -x, -y, -z, w }; }
    // Compares components, not rotations: q and its negation turn vectors identically but are
    // unequal here.
    bool operator==(const Quaternion&) const = default;
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

} // namespace engine
