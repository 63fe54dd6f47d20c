#pragma once

// Following points from one camera frame to the next, for the recogniser's page following.
// OpenCV types: only the tracking code includes this.

#include <opencv2/core.hpp>
#include <vector>

namespace engine::tracking {

struct FlowSettings
{
    // Side of the square window matched around each point, in pixels (odd).
    int window { 15 };
    // Pyramid levels above the frame itself (each half the size of the one below).
    int levels { 3 };
    // Per level: at most this many steps, or until a step is shorter than `epsilon` pixels.
    int maxSteps { 20 };
    double epsilon { 0.03 };
};

// Pyramidal Lucas-Kanade (coarse to fine, iterated): where each of `points` in the grey frame
// `previous` lies in the grey frame `next` (both CV_8U, same size). `status` is 0 for a point that
// could not be followed: a window without texture, or a point that left the frame.
//
// (The capture library ships this in a module that pulls in its neural-network module and its
// dependencies, a quarter of the app's start-up relocations; this is the same method.)
void FollowPoints(const cv::Mat& previous, const cv::Mat& next, const std::vector<cv::Point2f>& points,
                  std::vector<cv::Point2f>& moved, std::vector<uchar>& status,
                  const FlowSettings& settings = {});

} // namespace engine::tracking
