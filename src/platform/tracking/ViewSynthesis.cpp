/*
 * Builds synthetic camera views with OpenCV: a textured table top, perspective-drawn pages on it,
 * then optical and lighting effects. Page sizes go through a pinhole projection to give one quad
 * per page, and the drawing step warps a picture onto such a quad, so both must agree on corner
 * order. The effects change an 8-bit BGR frame in place and clamp to 0 to 255, so the order in
 * which they are applied affects the result. Random parts take an explicit seed and keep no state
 * between calls; the library's thread count is the one thing remembered. The last functions
 * convert between BGR, RGBA and grey.
 */
#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

namespace engine::tracking {

namespace {

constexpr float kGap = 0.04f; // between two pages side by side, in page heights

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

} // namespace

std::vector<Quad> LayOutSpread(const std::vector<cv::Size>& pageSizes, const SpreadView& view,
                               cv::Size frameSize)
{
    std::vector<Quad> quads;
    // Must come before the gap sum below: size() - 1 is unsigned and would wrap to a huge number
    // for an empty list.
    if (pageSizes.empty())
    {
        return quads;
    }
    // Pages 1 unit high, side by side, centred; y up.
    float spreadWidth = 0;
    std::vector<float> widths;
    for (const cv::Size& size : pageSizes)
    {
        // Width in page heights, so a 600 by 800 page is 0.75 wide. A page without height counts
        // as square rather than dividing by zero.
        widths.push_back(size.height > 0 ? float(size.width) / float(size.height) : 1.0f);
        spreadWidth += widths.back();
    }
    spreadWidth += kGap * float(pageSizes.size() - 1);
    // Focal length in pixels from the vertical field of view: a 720-high frame at 50 degrees gives
    // 360 / tan(25°), about 772.
    const float f = (frameSize.height / 2.0f) / std::tan(Radians(view.fieldOfViewDegrees) / 2);
    // The distance at which a page 1 unit high fills 85% of the frame's height, 772 / 612 or about
    // 1.26 in that example. The next line does the same for the whole spread in 90% of the width.
    const float fitHeight = f / (0.85f * frameSize.height);
    const float fitWidth = f * spreadWidth / (0.9f * frameSize.width);
    // The larger distance makes both height and width fit before tilt and shift; view.distance
    // then scales it, with a floor that keeps the depth above zero.
    const float depth = std::max(fitHeight, fitWidth) * std::max(view.distance, 0.05f);
    // Negated because y points up here: a positive turnDegrees turns the spread clockwise as seen
    // in the frame.
    const float turn = -Radians(view.turnDegrees);
    const float tilt = Radians(view.tiltDegrees);
    const float cx = frameSize.width * (0.5f + view.shiftX);
    const float cy = frameSize.height * (0.5f + view.shiftY);
    // Turns within the table plane first, then tilts about the horizontal axis, then divides by
    // depth. A positive tilt moves the top edge away, so it comes out shorter than the bottom one.
    // The corners make sense only while z3 stays positive. Subtracting y turns y-up into image
    // rows that grow downwards.
    auto project = [&](float x, float y) {
        float xr = x * std::cos(turn) - y * std::sin(turn);
        float yr = x * std::sin(turn) + y * std::cos(turn);
        float y3 = yr * std::cos(tilt);
        float z3 = depth + yr * std::sin(tilt);
        return cv::Point2f(cx + f * xr / z3, cy - f * y3 / z3);
    };
    float left = -spreadWidth / 2;
    for (float width : widths)
    {
        // Clockwise from the top-left, the order DrawPicture pairs with the picture's own corners.
        quads.push_back({ project(left, 0.5f), project(left + width, 0.5f), project(left + width, -0.5f),
                          project(left, -0.5f) });
        left += width + kGap;
    }
    return quads;
}

cv::Mat MakeTable(cv::Size size, uint32_t seed, TableKind kind)
{
    // One generator feeds the colour and then the blotches, so an added or reordered draw changes
    // the table that a given seed produces.
    cv::RNG rng(seed);
    cv::Mat table(size, CV_8UC3);
    cv::Scalar base;
    switch (kind)
    {
    case TableKind::Wood:
        // Channels are in BGR order: blue lowest and red highest give a brown.
        base = cv::Scalar(60 + rng.uniform(0, 30), 100 + rng.uniform(0, 30), 150 + rng.uniform(0, 40));
        break;
    case TableKind::Cloth:
        base = cv::Scalar(rng.uniform(60, 200), rng.uniform(60, 200), rng.uniform(60, 200));
        break;
    case TableKind::Plain:
        base = cv::Scalar::all(rng.uniform(150, 230));
        break;
    }
    table.setTo(base);
    // Large, soft blotches so the table is not a flat colour the recogniser could lean on.
    cv::Mat blotches(std::max(2, size.height / 40), std::max(2, size.width / 40), CV_32F);
    rng.fill(blotches, cv::RNG::NORMAL, 0, kind == TableKind::Plain ? 6 : 14);
    // Stretching one random value per 40 pixels or so to full size is what makes the blotches
    // soft; the minimum of 2 keeps a grid even for tiny tables.
    cv::resize(blotches, blotches, size, 0, 0, cv::INTER_CUBIC);
    cv::Mat shade(size, CV_32F);
    for (int y = 0; y < size.height; ++y)
    {
        float* row = shade.ptr<float>(y);
        const float* blot = blotches.ptr<float>(y);
        for (int x = 0; x < size.width; ++x)
        {
            float grain = 0;
            if (kind == TableKind::Wood)
            {
                // Stripes repeat about every 70 rows (2π / 0.09), and the inner sine bends them
                // slowly along x. The seed shifts only that bend.
                grain =
                    18.0f * std::sin(0.09f * float(y) + 2.5f * std::sin(0.013f * float(x) + float(seed % 7)));
            }
            else if (kind == TableKind::Cloth)
            {
                // A check of 3-pixel squares: at y = 0, x from 0 to 2 gets +8 and x from 3 to 5
                // gets -8.
                grain = ((x / 3 + y / 3) % 2 == 0) ? 8.0f : -8.0f;
            }
            row[x] = blot[x] + grain;
        }
    }
    std::vector<cv::Mat> channels;
    cv::split(table, channels);
    for (cv::Mat& channel : channels)
    {
        cv::Mat value;
        channel.convertTo(value, CV_32F);
        // The same shade goes into all three channels. The sum is made in float because shade can
        // be negative, and converting back clamps instead of wrapping.
        value += shade;
        value.convertTo(channel, CV_8U);
    }
    cv::merge(channels, table);
    return table;
}

void DrawPicture(cv::Mat& frame, const cv::Mat& picture, const Quad& quad)
{
    // Same corner order as LayOutSpread; a different order would mirror, rotate or fold the page.
    const cv::Point2f from[4] = { { 0, 0 },
                                  { float(picture.cols), 0 },
                                  { float(picture.cols), float(picture.rows) },
                                  { 0, float(picture.rows) } };
    cv::Mat warp = cv::getPerspectiveTransform(from, quad.data());
    // Only the page's bounding box is warped: a small page in a large frame stays cheap.
    cv::Rect box = cv::boundingRect(std::vector<cv::Point2f>(quad.begin(), quad.end()));
    // A page partly outside the frame is cut to its visible part, and one wholly outside leaves
    // the frame untouched.
    box &= cv::Rect(0, 0, frame.cols, frame.rows);
    if (box.area() <= 0)
    {
        return;
    }
    // Moves the warp's output into the box's own coordinates: with box.x = 100, a corner at frame
    // x = 130 lands at column 30.
    cv::Mat shift = (cv::Mat_<double>(3, 3) << 1, 0, -box.x, 0, 1, -box.y, 0, 0, 1);
    cv::Mat local = shift * warp;
    // A view on the frame's pixels, not a copy, so the writes below go straight into the frame.
    cv::Mat region = frame(box);
    cv::Mat warped;
    cv::warpPerspective(picture, warped, local, box.size(), cv::INTER_AREA, cv::BORDER_CONSTANT);
    // Warped like the picture, this solid mask shows where the page lies: 255 inside, 0 outside,
    // in between along the edge. Without it, black picture pixels could not be told from the empty
    // border.
    cv::Mat mask(picture.size(), CV_8U, cv::Scalar(255));
    cv::Mat warpedMask;
    cv::warpPerspective(mask, warpedMask, local, box.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    for (int y = 0; y < region.rows; ++y)
    {
        cv::Vec3b* out = region.ptr<cv::Vec3b>(y);
        const cv::Vec3b* in = warped.ptr<cv::Vec3b>(y);
        const uint8_t* alpha = warpedMask.ptr<uint8_t>(y);
        for (int x = 0; x < region.cols; ++x)
        {
            if (alpha[x] == 255)
            {
                out[x] = in[x];
            }
            else if (alpha[x] != 0)
            {
                for (int c = 0; c < 3; ++c)
                {
                    out[x][c] = uint8_t((in[x][c] * alpha[x] + out[x][c] * (255 - alpha[x])) / 255);
                }
            }
        }
    }
}

void AddNoise(cv::Mat& frame, double sigma, uint64_t seed)
{
    if (sigma <= 0)
    {
        return;
    }
    cv::RNG rng(seed);
    // Signed 16-bit, since noise goes both ways and sums can leave the byte range: 250 + 12 is
    // held as 262 and clamped to 255 on the way back.
    cv::Mat noise(frame.size(), CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
    cv::Mat wide;
    frame.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(frame, CV_8UC3);
}

void Blur(cv::Mat& frame, double sigma)
{
    if (sigma > 0)
    {
        // The empty size lets OpenCV derive the kernel size from sigma.
        cv::GaussianBlur(frame, frame, cv::Size(), sigma);
    }
}

void MotionBlur(cv::Mat& frame, int lengthPixels, double angleDegrees)
{
    if (lengthPixels < 2)
    {
        return;
    }
    // Rounds an even length up to an odd one, 8 to 9, so that the kernel has a middle pixel.
    int size = lengthPixels | 1;
    cv::Mat kernel = cv::Mat::zeros(size, size, CV_32F);
    cv::Point2f centre(size / 2.0f, size / 2.0f);
    float angle = float(angleDegrees) * std::numbers::pi_v<float> / 180.0f;
    cv::Point2f step(std::cos(angle) * size / 2.0f, std::sin(angle) * size / 2.0f);
    cv::line(kernel, centre - step, centre + step, cv::Scalar(1), 1, cv::LINE_AA);
    // Weights that sum to 1 keep the overall brightness; without this the frame would brighten
    // with the length.
    kernel /= cv::sum(kernel)[0];
    cv::filter2D(frame, frame, -1, kernel);
}

void UnevenLight(cv::Mat& frame, double low, double high, double angleDegrees)
{
    double angle = angleDegrees * std::numbers::pi / 180.0;
    double dx = std::cos(angle);
    double dy = std::sin(angle);
    // Half the frame's extent along the light's direction, so that `along` spans 0 to 1 between
    // opposite edges or corners. At 0 degrees in a 640-wide frame it is 320: x = 0 gets `low` and
    // x = 320 the midpoint of the two gains.
    double half = 0.5 * (std::abs(dx) * frame.cols + std::abs(dy) * frame.rows);
    for (int y = 0; y < frame.rows; ++y)
    {
        cv::Vec3b* row = frame.ptr<cv::Vec3b>(y);
        for (int x = 0; x < frame.cols; ++x)
        {
            double along = ((x - frame.cols / 2.0) * dx + (y - frame.rows / 2.0) * dy) / (2 * half) + 0.5;
            double gain = low + (high - low) * std::clamp(along, 0.0, 1.0);
            for (int c = 0; c < 3; ++c)
            {
                row[x][c] = cv::saturate_cast<uint8_t>(row[x][c] * gain);
            }
        }
    }
}

void ColourCast(cv::Mat& frame, cv::Scalar gains)
{
    // Gains are in BGR order, and results above 255 are clamped.
    cv::multiply(frame, gains, frame);
}

void Glare(cv::Mat& frame, cv::Point2f centre, float radius, double strength)
{
    if (radius <= 0 || strength <= 0)
    {
        return;
    }
    // Three radii each way is enough: the Gaussian has fallen to exp(-4.5), about 1% of its peak,
    // so the cut does not show.
    cv::Rect box(cv::Point(int(centre.x - 3 * radius), int(centre.y - 3 * radius)),
                 cv::Point(int(centre.x + 3 * radius) + 1, int(centre.y + 3 * radius) + 1));
    box &= cv::Rect(0, 0, frame.cols, frame.rows);
    const double spread = 2.0 * double(radius) * radius;
    for (int y = box.y; y < box.y + box.height; ++y)
    {
        cv::Vec3b* row = frame.ptr<cv::Vec3b>(y);
        for (int x = box.x; x < box.x + box.width; ++x)
        {
            double dx = x - centre.x;
            double dy = y - centre.y;
            // The share of the remaining way to white. At strength 0.8 a value of 100 becomes 224
            // at the centre and about 175 one radius away, where the factor is exp(-0.5).
            double towardsWhite = strength * std::exp(-(dx * dx + dy * dy) / spread);
            for (int c = 0; c < 3; ++c)
            {
                row[x][c] = cv::saturate_cast<uint8_t>(row[x][c] + (255 - row[x][c]) * towardsWhite);
            }
        }
    }
}

void Shadow(cv::Mat& frame, const cv::RotatedRect& ellipse, double darkness)
{
    cv::Mat mask(frame.size(), CV_8U, cv::Scalar(0));
    cv::ellipse(mask, ellipse, cv::Scalar(255), cv::FILLED);
    // A shadow's edge is soft in proportion to its size.
    double soft = std::max(2.0, 0.08 * std::min(ellipse.size.width, ellipse.size.height));
    cv::GaussianBlur(mask, mask, cv::Size(), soft);
    for (int y = 0; y < frame.rows; ++y)
    {
        cv::Vec3b* row = frame.ptr<cv::Vec3b>(y);
        const uint8_t* covered = mask.ptr<uint8_t>(y);
        for (int x = 0; x < frame.cols; ++x)
        {
            // The blurred mask scales the darkening: at darkness 0.4, full cover gives a gain of
            // 0.6 and a mask value of 128 about 0.8.
            double gain = 1.0 - darkness * covered[x] / 255.0;
            for (int c = 0; c < 3; ++c)
            {
                row[x][c] = cv::saturate_cast<uint8_t>(row[x][c] * gain);
            }
        }
    }
}

void UseLibraryThreads(int threads)
{
    // Shared by all callers. It starts at 0, which no clamped request can equal, so the first call
    // always sets the count.
    static std::atomic<int> current { 0 };
    threads = std::max(1, threads);
    // The exchange compares and stores in one step, so of two threads asking for the same new
    // count only one resizes the pool.
    if (current.exchange(threads) != threads)
    {
        cv::setNumThreads(threads);
    }
}

// Plain loops rather than the library's colour conversion: that one runs on the library's
// thread pool, and these run on the main thread too (pictures for the virtual camera, the viewer's
// QR code) while the recogniser's worker may be resizing that pool.
void ToRgba(const cv::Mat& bgr, std::vector<uint8_t>& pixels)
{
    // Sized before data() is taken, as resizing may move the buffer. Output rows are tightly
    // packed, while input rows are fetched through ptr because a Mat may pad them.
    pixels.resize(size_t(bgr.cols) * bgr.rows * 4);
    for (int y = 0; y < bgr.rows; ++y)
    {
        const uint8_t* in = bgr.ptr<uint8_t>(y);
        uint8_t* out = pixels.data() + size_t(y) * size_t(bgr.cols) * 4;
        for (int x = 0; x < bgr.cols; ++x, in += 3, out += 4)
        {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
}

cv::Mat GreyFromRgba(const Texture& picture)
{
    // The weights below add up to exactly 16384, so white stays 255 and the result always fits a
    // byte. The pixels must hold width * height * 4 bytes.
    cv::Mat grey(picture.height, picture.width, CV_8U);
    for (int y = 0; y < picture.height; ++y)
    {
        const uint8_t* in = picture.pixels.data() + size_t(y) * size_t(picture.width) * 4;
        uint8_t* out = grey.ptr<uint8_t>(y);
        for (int x = 0; x < picture.width; ++x, in += 4)
        {
            // 0.299, 0.587 and 0.114 in 16384ths, rounded.
            out[x] = uint8_t((4899u * in[0] + 9617u * in[1] + 1868u * in[2] + 8192u) >> 14);
        }
    }
    return grey;
}

cv::Mat FromRgba(const uint8_t* pixels, int width, int height)
{
    // The result owns its pixels, so the source buffer may go away afterwards. The source must be
    // tightly packed RGBA; its alpha is dropped.
    cv::Mat bgr(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = pixels + size_t(y) * size_t(width) * 4;
        uint8_t* out = bgr.ptr<uint8_t>(y);
        for (int x = 0; x < width; ++x, in += 4, out += 3)
        {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return bgr;
}

} // namespace engine::tracking
