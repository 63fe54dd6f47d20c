#pragma once

// Drawing pages on a table as a camera would see them: the virtual camera's frames and the
// evaluation views share it. OpenCV types: only the tracking code includes this.

#include "platform/media/Texture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <opencv2/core.hpp>
#include <vector>

namespace engine::tracking {

using Quad = std::array<cv::Point2f, 4>;

struct SpreadView
{
    float tiltDegrees { 0 };
    float turnDegrees { 0 };
    float distance { 1 };
    // Where the spread's centre lies, as a fraction of the frame from its centre.
    float shiftX { 0 };
    float shiftY { 0 };
    float fieldOfViewDegrees { 50 };
};

// The corners (top-left, top-right, bottom-right, bottom-left) of a row of pages of the given
// sizes, laid side by side on the table and seen under `view`, in a frame of `frameSize`.
std::vector<Quad> LayOutSpread(const std::vector<cv::Size>& pageSizes, const SpreadView& view,
                               cv::Size frameSize);

// A table top: wood, cloth or plain, deterministic for a seed.
enum class TableKind
{
    Wood,
    Cloth,
    Plain,
};
cv::Mat MakeTable(cv::Size size, uint32_t seed, TableKind kind);

// Draws `picture` (BGR) onto `frame` so that its corners land on `quad`, smoothly at the edges.
void DrawPicture(cv::Mat& frame, const cv::Mat& picture, const Quad& quad);

// Camera faults, each in place on a BGR frame.
void AddNoise(cv::Mat& frame, double sigma, uint64_t seed);
void Blur(cv::Mat& frame, double sigma);
void MotionBlur(cv::Mat& frame, int lengthPixels, double angleDegrees);
// Light falling from one side: gain from `low` to `high` across the frame at `angleDegrees`.
void UnevenLight(cv::Mat& frame, double low, double high, double angleDegrees);
void ColourCast(cv::Mat& frame, cv::Scalar gains);
// A shiny spot: towards white by `strength` (0 to 1) at `centre`, fading over `radius` pixels.
void Glare(cv::Mat& frame, cv::Point2f centre, float radius, double strength);
// A soft shadow over an ellipse (centre, half axes, angle in degrees): the light it covers falls
// by `darkness` (0 to 1).
void Shadow(cv::Mat& frame, const cv::RotatedRect& ellipse, double darkness);
// Through the JPEG codec at `quality` (1 to 100) and back; lives with the picture files.
void JpegLoss(cv::Mat& frame, int quality);

// BGR to the engine's RGBA texture layout and back.
void ToRgba(const cv::Mat& bgr, std::vector<uint8_t>& pixels);
cv::Mat FromRgba(const uint8_t* pixels, int width, int height);
// A picture file (PNG, JPEG) as BGR; empty when it cannot be read. Lives with the picture files.
cv::Mat ReadBgrPicture(const std::filesystem::path& file);
// Sets the library's thread count for its parallel loops, only when it differs from the last
// count set: each change rebuilds the library's thread pool, which a parallel loop on another
// thread must not be inside of. Safe on any thread.
void UseLibraryThreads(int threads);
// A copy in grey, by the usual weights of red, green and blue (alpha ignored).
cv::Mat GreyFromRgba(const Texture& picture);

} // namespace engine::tracking
