#pragma once

#include "platform/runtime/Math.h"
#include "platform/runtime/Matrix4.h"

#include <array>

namespace engine {

// Where a found target lies in one camera frame.
//
// Target space, for content that stands on the page: the origin at the picture's centre, x along
// its width to the right, y out of the page towards the camera (up, for a book on a table), z
// along its height towards the top edge; the picture is 1 unit wide. Camera space is the
// engine's (x right, y up, z forward), and both are left-handed.
struct TargetPose
{
    // The target picture's corners in frame pixels: top-left, top-right, bottom-right, bottom-left.
    std::array<Vector2, 4> corners {};
    // Target picture pixels to frame pixels, row-major, with the last element 1.
    std::array<double, 9> homography { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    // Target space to camera space, under the field of view the tracker assumes.
    Matrix4 cameraFromTarget;
    int targetWidth { 0 };
    int targetHeight { 0 };
    int frameWidth { 0 };
    int frameHeight { 0 };
};

// The vertical field of view assumed for cameras that do not report theirs (a webcam's is
// 40 to 60 degrees; the virtual camera uses this one).
inline constexpr float kAssumedFieldOfViewDegrees = 50.0f;

// The pose of a target picture of the given size seen through `homography` (picture pixels to
// frame pixels) in a frame of the given size, with the camera's vertical field of view.
TargetPose MakeTargetPose(const std::array<double, 9>& homography, int targetWidth, int targetHeight,
                          int frameWidth, int frameHeight,
                          float verticalFieldOfViewDegrees = kAssumedFieldOfViewDegrees);

// A picture point mapped through a homography.
Vector2 ApplyHomography(const std::array<double, 9>& homography, double x, double y);

} // namespace engine
