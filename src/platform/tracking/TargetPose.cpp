#include "platform/tracking/TargetPose.h"

#include <cmath>
#include <numbers>

namespace engine {

Vector2 ApplyHomography(const std::array<double, 9>& h, double x, double y)
{
    double w = h[6] * x + h[7] * y + h[8];
    if (std::abs(w) < 1e-12)
    {
        w = 1e-12;
    }
    return { static_cast<float>((h[0] * x + h[1] * y + h[2]) / w),
             static_cast<float>((h[3] * x + h[4] * y + h[5]) / w) };
}

TargetPose MakeTargetPose(const std::array<double, 9>& h, int targetWidth, int targetHeight, int frameWidth,
                          int frameHeight, float verticalFieldOfViewDegrees)
{
    TargetPose pose;
    pose.homography = h;
    pose.targetWidth = targetWidth;
    pose.targetHeight = targetHeight;
    pose.frameWidth = frameWidth;
    pose.frameHeight = frameHeight;
    const double w = targetWidth;
    const double ht = targetHeight;
    pose.corners = { ApplyHomography(h, 0, 0), ApplyHomography(h, w, 0), ApplyHomography(h, w, ht),
                     ApplyHomography(h, 0, ht) };
    if (targetWidth <= 0 || frameHeight <= 0)
    {
        return pose;
    }

    // Target units (X right, Y up, picture 1 wide) to picture pixels: u = w X + w/2, v = h/2 - w Y.
    // M = H N maps target units to frame pixels; K^-1 M = s [r1 r2 t] with the camera matrix K of
    // an image whose y runs down while camera y runs up.
    const double n[9] = { w, 0, w / 2, 0, -w, ht / 2, 0, 0, 1 };
    double m[9];
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            m[r * 3 + c] = h[r * 3] * n[c] + h[r * 3 + 1] * n[3 + c] + h[r * 3 + 2] * n[6 + c];
        }
    }
    const double f = (frameHeight / 2.0) / std::tan(verticalFieldOfViewDegrees * std::numbers::pi / 360.0);
    const double cx = frameWidth / 2.0;
    const double cy = frameHeight / 2.0;
    double b[9];
    for (int c = 0; c < 3; ++c)
    {
        b[c] = (m[c] - cx * m[6 + c]) / f;
        b[3 + c] = -(m[3 + c] - cy * m[6 + c]) / f;
        b[6 + c] = m[6 + c];
    }
    auto column = [&](int c) { return Vector3 { float(b[c]), float(b[3 + c]), float(b[6 + c]) }; };
    Vector3 b1 = column(0);
    Vector3 b2 = column(1);
    Vector3 b3 = column(2);
    float scale = 2.0f / (b1.Length() + b2.Length());
    if (b3.z * scale < 0)
    {
        scale = -scale; // the page lies in front of the camera
    }
    Vector3 r1 = (b1 * scale).Normalized();
    Vector3 r2 = b2 * scale;
    r2 = (r2 - r1 * Vector3::Dot(r1, r2)).Normalized();
    // Camera space is left-handed, so the normal towards the camera is top x right.
    Vector3 normal = Vector3::Cross(r2, r1);
    Vector3 t = b3 * scale;
    Matrix4 pose4;
    const Vector3 axes[4] = { r1, normal, r2, t };
    for (int c = 0; c < 4; ++c)
    {
        pose4.m[0][c] = axes[c].x;
        pose4.m[1][c] = axes[c].y;
        pose4.m[2][c] = axes[c].z;
    }
    pose.cameraFromTarget = pose4;
    return pose;
}

} // namespace engine
