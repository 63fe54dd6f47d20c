#pragma once

#include "platform/runtime/Math.h"

namespace engine {

struct Vector4
{
    float x { 0 };
    float y { 0 };
    float z { 0 };
    float w { 0 };
};

// A 4x4 matrix, m[row][column], applied to column vectors (M * v).
//
// Camera space here is the camera's own frame: x right, y up, z forward. The projections map it
// to clip space, whose x, y and z over w run from -1 to 1 inside the view (z -1 at the near
// plane, 1 at the far plane); w is the depth in front of the camera for perspective, 1 for
// orthographic.
struct Matrix4
{
    float m[4][4] { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };

    static Matrix4 Identity() { return {}; }
    // Vertical field of view in degrees; aspect is width over height.
    static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    // Half the view's height in world units.
    static Matrix4 Orthographic(float size, float aspect, float nearPlane, float farPlane);
    // Translation, then rotation, then scale applied to a point (scale first).
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    Matrix4 operator*(const Matrix4& o) const;
    Vector4 operator*(Vector4 v) const;
    // The point with w = 1, divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // The inverse; the identity when the matrix is singular.
    Matrix4 Inverse() const;
    bool operator==(const Matrix4&) const = default;
};

} // namespace engine
