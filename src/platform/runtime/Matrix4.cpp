/*
 * Builds projection and transform matrices and multiplies, applies and inverts them. Matrices act
 * on column vectors, so in a product the right factor is applied first and a translation sits in
 * the last column. The builders start from the identity that a default Matrix4 holds and write
 * only the entries that differ. A point goes through the Vector4 product and is then divided by w,
 * which is what makes perspective shrink distant things.
 */
#include "platform/runtime/Matrix4.h"

#include <cmath>
#include <utility>

namespace engine {

Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    // Cotangent of half the vertical angle: 90 degrees gives f = 1, so a point at height 5 and
    // depth 5 lands on the top edge.
    float f = 1.0f / std::tan(fieldOfViewDegrees * kDegToRad * 0.5f);
    Matrix4 p;
    p.m[0][0] = f / aspect;
    p.m[1][1] = f;
    // These two entries map depth so that the division by w gives -1 to 1. With near 1 and far 3
    // they are 2 and -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 / 3 = 1.
    p.m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    p.m[2][3] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // Copies the depth into w; the identity's 1 in the corner has to be cleared as well, or w
    // would be depth + 1.
    p.m[3][2] = 1;
    p.m[3][3] = 0;
    return p;
}

Matrix4 Matrix4::Orthographic(float size, float aspect, float nearPlane, float farPlane)
{
    Matrix4 p;
    // With size 5 and aspect 2 the view reaches 10 to each side and 5 up or down, and those
    // distances map to 1.
    p.m[0][0] = 1.0f / (size * aspect);
    p.m[1][1] = 1.0f / size;
    p.m[2][2] = 2.0f / (farPlane - nearPlane);
    p.m[2][3] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return p;
}

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    // The columns of the upper 3x3 part are the images of the axes, so each axis is scaled first
    // and rotated afterwards.
    Vector3 axes[3] = { rotation * Vector3 { scale.x, 0, 0 }, rotation * Vector3 { 0, scale.y, 0 },
                        rotation * Vector3 { 0, 0, scale.z } };
    Matrix4 t;
    for (int column = 0; column < 3; ++column)
    {
        t.m[0][column] = axes[column].x;
        t.m[1][column] = axes[column].y;
        t.m[2][column] = axes[column].z;
    }
    t.m[0][3] = position.x;
    t.m[1][3] = position.y;
    t.m[2][3] = position.z;
    return t;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
            {
                sum += m[i][k] * o.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

Vector4 Matrix4::operator*(Vector4 v) const
{
    float in[4] = { v.x, v.y, v.z, v.w };
    float out[4] {};
    for (int i = 0; i < 4; ++i)
    {
        out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3] * in[3];
    }
    return { out[0], out[1], out[2], out[3] };
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const
{
    Vector4 r = *this * Vector4 { p.x, p.y, p.z, 1 };
    // A w of zero has no finite point; dividing by 1 instead keeps the components free of a
    // division by zero.
    float w = r.w != 0 ? r.w : 1;
    return { r.x / w, r.y / w, r.z / w };
}

Matrix4 Matrix4::Inverse() const
{
    // Gauss-Jordan with partial pivoting; small enough not to need anything cleverer.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    }
    for (int column = 0; column < 4; ++column)
    {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
        {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
            {
                pivot = row;
            }
        }
        // The largest candidate is practically zero, so no row can supply this column. The limit
        // is absolute: extremely small scales also count as singular.
        if (std::fabs(a[pivot][column]) < 1e-12)
        {
            return Identity();
        }
        if (pivot != column)
        {
            // All eight columns move together, because the right half records the row operations
            // and ends up as the inverse.
            for (int j = 0; j < 8; ++j)
            {
                std::swap(a[pivot][j], a[column][j]);
            }
        }
        double scale = 1.0 / a[column][column];
        for (int j = 0; j < 8; ++j)
        {
            a[column][j] *= scale;
        }
        for (int row = 0; row < 4; ++row)
        {
            if (row != column && a[row][column] != 0)
            {
                // Copied first, since the loop sets a[row][column] to zero at j == column and
                // later columns still need the old value.
                double factor = a[row][column];
                for (int j = 0; j < 8; ++j)
                {
                    a[row][j] -= factor * a[column][j];
                }
            }
        }
    }
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = static_cast<float>(a[i][j + 4]);
        }
    }
    return r;
}

} // namespace engine
