/*
 * Tracks points between two equally sized grey frames by iterative least squares on image
 * gradients, working from the coarsest pyramid level to the finest. The earlier frame's pyramid
 * carries gradients, the later one's only images. For each point and level, the earlier window's
 * gradients form one 2x2 matrix that serves all steps there, while the later window is sampled
 * afresh at every step. The position reached at one level, doubled, starts the next. Nothing is
 * kept between calls.
 */
#include "platform/tracking/OpticalFlow.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace engine::tracking {
namespace {

// The smallest eigenvalue of the window's gradient matrix, per pixel, below which a window is
// taken as flat (squared grey levels per pixel; the usual threshold of the method).
constexpr float kMinEigenPerPixel = 0.1024f;

struct Level
{
    cv::Mat image; // CV_32F grey
    cv::Mat dx;    // CV_32F, grey levels per pixel
    cv::Mat dy;
};

// Bilinear, with coordinates held inside the picture (its edge pixels repeat beyond it).
float Sample(const cv::Mat& picture, float x, float y)
{
    x = std::clamp(x, 0.0f, float(picture.cols - 1));
    y = std::clamp(y, 0.0f, float(picture.rows - 1));
    // Stopping one short of the last column keeps a right-hand neighbour: at width 640, x = 639
    // gives x0 = 638 and fx = 1, all weight on the last pixel. A one-column picture uses column 0
    // twice.
    const int x0 = std::min(int(x), picture.cols - 2 < 0 ? 0 : picture.cols - 2);
    const int y0 = std::min(int(y), picture.rows - 2 < 0 ? 0 : picture.rows - 2);
    const int x1 = std::min(x0 + 1, picture.cols - 1);
    const int y1 = std::min(y0 + 1, picture.rows - 1);
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    const float* top = picture.ptr<float>(y0);
    const float* bottom = picture.ptr<float>(y1);
    return (top[x0] * (1 - fx) + top[x1] * fx) * (1 - fy) + (bottom[x0] * (1 - fx) + bottom[x1] * fx) * fy;
}

// A square window of `side` samples from `corner` on, row by row into `out`. Inside the picture
// every sample shares one pair of fractions, so the weights are worked out once and the rows read
// straight; at the edge each sample is clamped as `Sample` does.
void SampleWindow(const cv::Mat& picture, cv::Point2f corner, int side, float* out)
{
    // A cast alone would round -0.5 to 0 and hide that the window starts outside.
    const int x0 = int(std::floor(corner.x));
    const int y0 = int(std::floor(corner.y));
    // Interpolation reads one column and row past the window, hence `>=`: with side 15 and width
    // 640, x0 = 624 reads up to column 639 and takes the straight path, 625 does not.
    if (x0 < 0 || y0 < 0 || x0 + side >= picture.cols || y0 + side >= picture.rows)
    {
        for (int y = 0, i = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x, ++i)
            {
                out[i] = Sample(picture, corner.x + float(x), corner.y + float(y));
            }
        }
        return;
    }
    const float fx = corner.x - float(x0);
    const float fy = corner.y - float(y0);
    for (int y = 0, i = 0; y < side; ++y)
    {
        const float* top = picture.ptr<float>(y0 + y) + x0;
        const float* bottom = picture.ptr<float>(y0 + y + 1) + x0;
        for (int x = 0; x < side; ++x, ++i)
        {
            out[i] = (top[x] * (1 - fx) + top[x + 1] * fx) * (1 - fy) +
                     (bottom[x] * (1 - fx) + bottom[x + 1] * fx) * fy;
        }
    }
}

// May return fewer levels than asked for; level 0 goes in whatever its size. Without
// `derivatives`, `dx` and `dy` stay empty.
std::vector<Level> Pyramid(const cv::Mat& grey, int levels, int window, bool derivatives)
{
    std::vector<Level> pyramid;
    cv::Mat image;
    grey.convertTo(image, CV_32F);
    for (int level = 0; level <= levels; ++level)
    {
        if (level > 0)
        {
            // Each level must still hold a whole window: a 100x100 frame with window 15 gives 100,
            // 50 and 25, then stops as 25 / 2 = 12.
            if (image.cols / 2 < window || image.rows / 2 < window)
            {
                break;
            }
            cv::Mat smaller;
            cv::pyrDown(image, smaller);
            image = smaller;
        }
        Level entry { image, {}, {} };
        if (derivatives)
        {
            // Scharr's kernel, normalised to grey levels per pixel.
            cv::Scharr(image, entry.dx, CV_32F, 1, 0, 1.0 / 32.0);
            cv::Scharr(image, entry.dy, CV_32F, 0, 1, 1.0 / 32.0);
        }
        pyramid.push_back(std::move(entry));
    }
    return pyramid;
}

// True once the window lies wholly off the picture. One that partly overlaps passes, and its outer
// samples are clamped.
bool Outside(const cv::Point2f& corner, int half, const cv::Mat& picture)
{
    return corner.x < -float(2 * half + 1) || corner.y < -float(2 * half + 1) ||
           corner.x >= float(picture.cols) || corner.y >= float(picture.rows);
}

} // namespace

void FollowPoints(const cv::Mat& previous, const cv::Mat& next, const std::vector<cv::Point2f>& points,
                  std::vector<cv::Point2f>& moved, std::vector<uchar>& status, const FlowSettings& settings)
{
    // Both outputs are reset before `points` is read, so `moved` must be a different vector.
    // Refused input leaves every status 0.
    moved.assign(points.size(), cv::Point2f());
    status.assign(points.size(), 0);
    if (previous.empty() || next.empty() || previous.size() != next.size() || previous.type() != CV_8U ||
        next.type() != CV_8U || points.empty())
    {
        return;
    }
    // Forces an odd side of at least 3, so the point sits on the centre sample: 14 and 15 both
    // give 15.
    const int half = std::max(1, settings.window / 2);
    const int side = 2 * half + 1;
    const std::vector<Level> from = Pyramid(previous, settings.levels, side, true);
    const std::vector<Level> to = Pyramid(next, int(from.size()) - 1, side, false);
    const int top = int(std::min(from.size(), to.size())) - 1;
    const float epsilonSquared = float(settings.epsilon * settings.epsilon);
    std::vector<float> patch(size_t(side) * side);
    std::vector<float> patchDx(patch.size());
    std::vector<float> patchDy(patch.size());
    std::vector<float> seen(patch.size());

    for (size_t p = 0; p < points.size(); ++p)
    {
        bool followed = true;
        cv::Point2f guess;
        for (int level = top; level >= 0; --level)
        {
            const Level& a = from[size_t(level)];
            const Level& b = to[size_t(level)];
            const float scale = 1.0f / float(1 << level);
            const cv::Point2f corner = points[p] * scale - cv::Point2f(float(half), float(half));
            // The coarsest level assumes no motion. Doubling comes before the skips below, so a
            // level that is passed over still hands on a guess in the right scale.
            guess = level == top ? points[p] * scale : guess * 2.0f;
            if (Outside(corner, half, a.image))
            {
                // Only the full-size level can fail a point; a coarser one just leaves the guess
                // unrefined.
                followed = level == 0 ? false : followed;
                continue;
            }
            // The window in the earlier frame and its gradients, once per level.
            double a11 = 0, a12 = 0, a22 = 0;
            SampleWindow(a.image, corner, side, patch.data());
            SampleWindow(a.dx, corner, side, patchDx.data());
            SampleWindow(a.dy, corner, side, patchDy.data());
            for (size_t i = 0; i < patch.size(); ++i)
            {
                a11 += double(patchDx[i]) * patchDx[i];
                a12 += double(patchDx[i]) * patchDy[i];
                a22 += double(patchDy[i]) * patchDy[i];
            }
            // Closed form for a symmetric 2x2 matrix: a11 = 5, a22 = 2, a12 = 2 gives (7 - 5) / 2
            // = 1.
            const double minEigen = (a11 + a22 - std::sqrt((a11 - a22) * (a11 - a22) + 4 * a12 * a12)) / 2;
            const double determinant = a11 * a22 - a12 * a12;
            // Dividing by the sample count keeps the threshold independent of window size; the
            // determinant test guards the divisions below.
            if (minEigen / double(side * side) < kMinEigenPerPixel || determinant < 1e-7)
            {
                followed = level == 0 ? false : followed;
                continue;
            }
            cv::Point2f at = guess - cv::Point2f(float(half), float(half));
            cv::Point2f lastStep;
            // Running out of steps is not a failure: the last position is used.
            for (int step = 0; step < settings.maxSteps; ++step)
            {
                if (Outside(at, half, b.image))
                {
                    followed = level == 0 ? false : followed;
                    break;
                }
                double b1 = 0, b2 = 0;
                SampleWindow(b.image, at, side, seen.data());
                for (size_t i = 0; i < patch.size(); ++i)
                {
                    const double difference = double(seen[i]) - patch[i];
                    b1 += difference * patchDx[i];
                    b2 += difference * patchDy[i];
                }
                // Solves the 2x2 system for the step that reduces the difference: a11 = a22 = 4,
                // a12 = 0, b1 = 8, b2 = 0 gives (-2, 0).
                const cv::Point2f delta(float((a12 * b2 - a22 * b1) / determinant),
                                        float((a12 * b1 - a11 * b2) / determinant));
                at += delta;
                if (delta.dot(delta) <= epsilonSquared)
                {
                    break;
                }
                // Swinging back and forth about the answer: settle in the middle.
                if (step > 0 && std::abs(delta.x + lastStep.x) < 0.01f &&
                    std::abs(delta.y + lastStep.y) < 0.01f)
                {
                    // From 10, steps of +0.4 and -0.4 return to 10; taking back half the last one
                    // ends at 10.2.
                    at -= delta * 0.5f;
                    break;
                }
                lastStep = delta;
            }
            guess = at + cv::Point2f(float(half), float(half));
        }
        // Written for lost points too, so a position counts only where its status is 1.
        moved[p] = guess;
        status[p] = followed ? 1 : 0;
    }
}

} // namespace engine::tracking
