#include "platform/tracking/TargetTraining.h"

#include "platform/media/PngDecoder.h"
#include "platform/storage/FileText.h"
#include "platform/tracking/ViewSynthesis.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine::tracking {

namespace {

// Pictures are trained at this size (longer side): a page in a 640x480 frame is at most about
// this large, and ORB's pyramid covers the smaller ones.
constexpr int kTrainingSide = 320;
constexpr int kCells = 8;
// A cell whose contrast in the frame is below this share of the page's usual one is covered.
constexpr double kCoveredContrast = 0.35;
constexpr int kMinSeenCells = 16;
// Direct alignment: steps at most, and how far (a share of the diagonal) it may move the corners.
constexpr int kAlignSteps = 20;
constexpr double kMaxAlignShift = 0.12;

struct TrainingView
{
    // Both angles go to LayOutSpread, which turns the page in its own plane first and then tilts
    // it away, so the turn chooses which edge recedes.
    float tiltDegrees;
    float turnDegrees;
    // The number of features asked of ORB for this view; the table adds up to 1700 per picture.
    int features;
};

// Seen straight on, tilted 45 degrees four ways, and steeper from the two ends of the page, so
// that steep views still find descriptors computed on a similarly squashed picture.
constexpr TrainingView kViews[] = {
    { 0, 0, 500 },    { 40, 0, 200 }, { 40, 90, 200 },  { 40, 180, 200 },
    { 40, 270, 200 }, { 62, 0, 200 }, { 62, 180, 200 },
};

constexpr int FeatureBudget()
{
    int features = 0;
    for (const TrainingView& view : kViews)
    {
        features += view.features;
    }
    return features;
}
// The detector may keep a few more than asked where responses tie; the reader's cap leaves room.
static_assert(2 * FeatureBudget() <= kMaxTrainedPoints, "the cache reader would refuse honest training");

// Seven levels, each 1.25 times smaller than the last, reach a factor of about 3.8, so a 320 pixel
// side is also described at about 84 pixels. Comparing two pixels per test (the 2) gives 32-byte
// descriptors for plain Hamming distance; ReadCached relies on that width.
cv::Ptr<cv::ORB> TrainingDetector(int features)
{
    return cv::ORB::create(features, 1.25f, 7, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
}

} // namespace

cv::Mat PictureGrey(const Texture& picture)
{
    cv::Mat grey(picture.height, picture.width, CV_8U);
    for (int y = 0; y < picture.height; ++y)
    {
        // Rows are taken as tightly packed, four bytes a pixel. The size_t casts keep the offset
        // from overflowing int on large pictures.
        const uint8_t* rgba = picture.pixels.data() + size_t(y) * size_t(picture.width) * 4;
        uint8_t* row = grey.ptr<uint8_t>(y);
        for (int x = 0; x < picture.width; ++x, rgba += 4)
        {
            // The three weights add up to exactly 32768, so white stays 255 and the result cannot
            // exceed a byte.
            row[x] = uint8_t((9798u * rgba[0] + 19235u * rgba[1] + 3735u * rgba[2]) >> 15);
        }
    }
    return grey;
}

cv::Mat DecodeGrey(std::span<const uint8_t> bytes)
{
    Result<Texture> picture = DecodePngBytes(bytes);
    return picture ? PictureGrey(picture.Value()) : cv::Mat();
}

TrainedTarget Train(const std::string& name, const cv::Mat& grey)
{
    TrainedTarget target;
    target.name = name;
    target.pictureSize = grey.size();
    double scale = double(kTrainingSide) / std::max(grey.cols, grey.rows);
    cv::Mat base;
    cv::resize(grey, base, cv::Size(), scale, scale, cv::INTER_AREA);

    std::vector<cv::Mat> descriptorBlocks;
    for (const TrainingView& view : kViews)
    {
        cv::Mat toView = cv::Mat::eye(3, 3, CV_64F);
        cv::Mat seen = base;
        if (view.tiltDegrees != 0 || view.turnDegrees != 0)
        {
            // The canvas is large enough for the page turned any way round.
            int side = int(std::hypot(base.cols, base.rows)) + 8;
            cv::Size canvas(side, side);
            SpreadView spread { view.tiltDegrees, view.turnDegrees, 1.0f };
            Quad quad = LayOutSpread({ base.size() }, spread, canvas)[0];
            const cv::Point2f from[4] = { { 0, 0 },
                                          { float(base.cols), 0 },
                                          { float(base.cols), float(base.rows) },
                                          { 0, float(base.rows) } };
            toView = cv::getPerspectiveTransform(from, quad.data());
            cv::warpPerspective(base, seen, toView, canvas, cv::INTER_AREA, cv::BORDER_CONSTANT,
                                cv::Scalar(0));
        }
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
        TrainingDetector(view.features)->detectAndCompute(seen, cv::noArray(), keypoints, descriptors);
        if (keypoints.empty())
        {
            continue;
        }
        std::vector<cv::Point2f> seenPoints;
        cv::KeyPoint::convert(keypoints, seenPoints);
        std::vector<cv::Point2f> basePoints;
        cv::perspectiveTransform(seenPoints, basePoints, toView.inv());
        for (const cv::Point2f& point : basePoints)
        {
            target.points.push_back(point * float(1.0 / scale));
        }
        descriptorBlocks.push_back(descriptors);
    }
    if (!descriptorBlocks.empty())
    {
        cv::vconcat(descriptorBlocks, target.descriptors);
    }
    auto [thumbnailWidth, thumbnailHeight] = ThumbnailSize(grey.cols, grey.rows);
    cv::resize(grey, target.thumbnail, cv::Size(thumbnailWidth, thumbnailHeight), 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(target.thumbnail, target.thumbnail, cv::Size(), 0.8);
    return target;
}

// --- Cache files

CacheState ReadCached(const std::filesystem::path& file, const CacheExpectation& expected,
                      TrainedTarget& target, std::string& reason)
{
    Result<std::string> bytes = ReadSmallFile(file, MaxTargetCacheBytes());
    if (!bytes)
    {
        reason = bytes.Error();
        return bytes.Error() == "missing" ? CacheState::Missing : CacheState::Damaged;
    }
    const std::string& text = bytes.Value();
    CacheRead read = ParseTargetCache(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), expected);
    reason = read.reason;
    if (read.state != CacheState::Usable)
    {
        return read.state;
    }
    const CachedTarget& cached = read.target;
    const int points = int(cached.points.size());
    target.pictureSize = cv::Size(cached.width, cached.height);
    target.points.resize(cached.points.size());
    for (size_t i = 0; i < cached.points.size(); ++i)
    {
        target.points[i] = cv::Point2f(cached.points[i].x, cached.points[i].y);
    }
    cv::Mat(points, kDescriptorBytes, CV_8U, const_cast<uint8_t*>(cached.descriptors.data()))
        .copyTo(target.descriptors);
    cv::Mat(cached.thumbnailHeight, cached.thumbnailWidth, CV_8U,
            const_cast<uint8_t*>(cached.thumbnail.data()))
        .copyTo(target.thumbnail);
    return CacheState::Usable;
}

bool WriteCached(const std::filesystem::path& file, uint64_t pictureHash, const TrainedTarget& target)
{
    CachedTarget cached;
    cached.width = target.pictureSize.width;
    cached.height = target.pictureSize.height;
    for (const cv::Point2f& point : target.points)
    {
        cached.points.push_back(CachedPoint { point.x, point.y });
    }
    cv::Mat descriptors = target.descriptors.isContinuous() ? target.descriptors : target.descriptors.clone();
    cached.descriptors.assign(descriptors.data, descriptors.data + descriptors.total());
    cv::Mat thumbnail = target.thumbnail.isContinuous() ? target.thumbnail : target.thumbnail.clone();
    cached.thumbnailWidth = thumbnail.cols;
    cached.thumbnailHeight = thumbnail.rows;
    cached.thumbnail.assign(thumbnail.data, thumbnail.data + thumbnail.total());
    const std::vector<uint8_t> bytes = EncodeTargetCache(cached, pictureHash);

    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Written beside under a name of this writer's own and renamed, so that a reader never sees
    // half a file, and two programs training the same page at once do not mix their bytes.
    static std::atomic<uint64_t> writes { 0 };
    std::filesystem::path temporary = file;
    temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(writes++) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
        {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// --- Checks of a candidate pose

float Likeness(const cv::Mat& frameGrey, const TrainedTarget& target, const cv::Matx33d& homography,
               LikenessCells cells)
{
    const cv::Mat& thumb = target.thumbnail;
    cv::Matx33d fromThumb(double(target.pictureSize.width) / thumb.cols, 0, 0, 0,
                          double(target.pictureSize.height) / thumb.rows, 0, 0, 0, 1);
    cv::Matx33d thumbToFrame = homography * fromThumb;
    cv::Mat patch;
    cv::Mat inside;
    cv::warpPerspective(frameGrey, patch, thumbToFrame, thumb.size(), cv::INTER_AREA | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat ones(frameGrey.size(), CV_8U, cv::Scalar(255));
    cv::warpPerspective(ones, inside, thumbToFrame, thumb.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::GaussianBlur(patch, patch, cv::Size(), 0.8);
    const bool tolerant = cells == LikenessCells::SkipCovered;
    struct Cell
    {
        double contrast { 0 }; // the frame's deviation over the picture's
        float correlation { 0 };
        bool inFrame { false };
    };
    std::vector<Cell> textured;
    for (int cy = 0; cy < kCells; ++cy)
    {
        for (int cx = 0; cx < kCells; ++cx)
        {
            cv::Rect cell(cx * thumb.cols / kCells, cy * thumb.rows / kCells, thumb.cols / kCells,
                          thumb.rows / kCells);
            cv::Scalar thumbMean, thumbDev;
            cv::meanStdDev(thumb(cell), thumbMean, thumbDev);
            if (thumbDev[0] < 10)
            {
                continue; // a flat cell says nothing about which page this is
            }
            Cell seen;
            seen.inFrame = cv::countNonZero(inside(cell)) >= cell.area() * 9 / 10;
            if (seen.inFrame)
            {
                cv::Scalar patchMean, patchDev;
                cv::meanStdDev(patch(cell), patchMean, patchDev);
                seen.contrast = patchDev[0] / thumbDev[0];
                cv::Mat result;
                cv::matchTemplate(patch(cell), thumb(cell), result, cv::TM_CCOEFF_NORMED);
                seen.correlation = result.at<float>(0, 0);
            }
            textured.push_back(seen);
        }
    }
    if (textured.empty())
    {
        return 0.0f;
    }
    if (!tolerant)
    {
        int good = int(std::count_if(textured.begin(), textured.end(),
                                     [](const Cell& c) { return c.inFrame && c.correlation > 0.45f; }));
        return float(good) / float(textured.size());
    }
    // Judged on the cells that can be seen: a cell beyond the frame's edge says nothing, nor does
    // one the picture has texture in but the frame shows flat (a hand, a glare) against the
    // contrast of the rest of the page. A cell that shows texture of another picture counts
    // against the page.
    std::vector<double> contrasts;
    for (const Cell& c : textured)
    {
        if (c.inFrame)
        {
            contrasts.push_back(c.contrast);
        }
    }
    if (contrasts.empty())
    {
        return 0.0f;
    }
    std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
    const double typical = contrasts[contrasts.size() / 2];
    int seen = 0;
    int good = 0;
    for (const Cell& c : textured)
    {
        if (!c.inFrame || c.contrast < kCoveredContrast * typical)
        {
            continue;
        }
        ++seen;
        good += c.correlation > 0.45f ? 1 : 0;
    }
    // Too little of the page seen to tell it from another.
    if (seen < std::max(kMinSeenCells, int(textured.size()) * 2 / 5))
    {
        return 0.0f;
    }
    return float(good) / float(seen);
}

bool AlignToPicture(const cv::Mat& frameGrey, const TrainedTarget& target, cv::Matx33d& homography)
{
    if (target.thumbnail.empty())
    {
        return false;
    }
    const cv::Mat& thumb = target.thumbnail;
    const cv::Matx33d fromThumb(double(target.pictureSize.width) / thumb.cols, 0, 0, 0,
                                double(target.pictureSize.height) / thumb.rows, 0, 0, 0, 1);
    const float w = float(target.pictureSize.width);
    const float h = float(target.pictureSize.height);
    std::vector<cv::Point2f> corners { { 0, 0 }, { w, 0 }, { w, h }, { 0, h } };
    std::vector<cv::Point2f> before;
    cv::perspectiveTransform(corners, before, cv::Mat(homography));
    // Only the page's surroundings: gradients over a whole large frame would cost more than
    // the search did.
    cv::Rect box = cv::boundingRect(before);
    const int margin = std::max(8, box.width / 10);
    box = cv::Rect(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin) &
          cv::Rect(0, 0, frameGrey.cols, frameGrey.rows);
    if (box.width < 16 || box.height < 16)
    {
        return false;
    }
    // At about the thumbnail's own scale: finer frame detail would not be matched by it anyway.
    const double side = std::max(cv::norm(before[1] - before[0]), cv::norm(before[2] - before[3]));
    const double scale = std::min(1.0, 1.5 * thumb.cols / std::max(1.0, side));
    cv::Mat region;
    if (scale < 1.0)
    {
        cv::resize(frameGrey(box), region, cv::Size(), scale, scale, cv::INTER_AREA);
    }
    else
    {
        region = frameGrey(box);
    }
    const cv::Matx33d toBox(scale, 0, -box.x * scale, 0, scale, -box.y * scale, 0, 0, 1);
    cv::Matx33d start = toBox * homography * fromThumb;
    cv::Mat warp(3, 3, CV_32F);
    for (int i = 0; i < 9; ++i)
    {
        warp.at<float>(i / 3, i % 3) = float(start.val[i] / start.val[8]);
    }
    const cv::Mat startWarp = warp.clone();
    auto agreement = [&](const cv::Mat& candidate) {
        cv::Mat seen;
        cv::warpPerspective(region, seen, candidate, thumb.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                            cv::BORDER_REPLICATE);
        cv::Mat result;
        cv::matchTemplate(seen, thumb, result, cv::TM_CCOEFF_NORMED);
        return result.at<float>(0, 0);
    };
    try
    {
        cv::findTransformECC(
            thumb, region, warp, cv::MOTION_HOMOGRAPHY,
            cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, kAlignSteps, 1e-4),
            cv::noArray(), 5);
    }
    catch (const cv::Exception&)
    {
        return false; // did not settle
    }
    if (agreement(warp) <= agreement(startWarp))
    {
        return false;
    }
    cv::Matx33d aligned;
    for (int i = 0; i < 9; ++i)
    {
        aligned.val[i] = warp.at<float>(i / 3, i % 3);
    }
    aligned = toBox.inv() * aligned * fromThumb.inv();
    std::vector<cv::Point2f> after;
    cv::perspectiveTransform(corners, after, cv::Mat(aligned));
    double shift = 0;
    for (size_t c = 0; c < 4; ++c)
    {
        shift += cv::norm(after[c] - before[c]) / 4;
    }
    if (!(shift < kMaxAlignShift * cv::norm(before[0] - before[2])))
    {
        return false;
    }
    homography = aligned;
    return true;
}

bool IsPlausiblePage(const TrainedTarget& target, const cv::Matx33d& h, cv::Size frameSize)
{
    const float w = float(target.pictureSize.width);
    const float ht = float(target.pictureSize.height);
    std::vector<cv::Point2f> corners { { 0, 0 }, { w, 0 }, { w, ht }, { 0, ht } };
    std::vector<cv::Point2f> seen;
    cv::perspectiveTransform(corners, seen, cv::Mat(h));
    // Every corner in front of the camera, with the same turning sense (convex, not mirrored).
    for (const cv::Point2f& corner : corners)
    {
        // This is the divisor of the projection. Negating the whole matrix maps points identically
        // but fails here, so the homography must come with h(2, 2) positive, as the corner (0, 0)
        // requires.
        if (h(2, 0) * corner.x + h(2, 1) * corner.y + h(2, 2) <= 0)
        {
            return false;
        }
    }
    double sign = 0;
    for (int i = 0; i < 4; ++i)
    {
        cv::Point2f a = seen[(i + 1) % 4] - seen[i];
        cv::Point2f b = seen[(i + 2) % 4] - seen[(i + 1) % 4];
        double cross = double(a.x) * b.y - double(a.y) * b.x;
        // The corners run clockwise with y pointing down, so each cross product must be positive:
        // sides (1, 0) and (0, 1) give 1. A mirrored page gives negative values, and three corners
        // on a line give zero.
        if (cross <= 0 || (sign != 0 && (cross > 0) != (sign > 0)))
        {
            return false;
        }
        sign = cross;
        double side = std::hypot(a.x, a.y);
        // In pixels: for a 640 by 480 frame a side may measure from 20 to 3840.
        if (side < 20 || side > 6.0 * std::max(frameSize.width, frameSize.height))
        {
            return false;
        }
    }
    // Opposite sides of a page seen up to about 60 degrees stay within a factor of a few.
    auto length = [&](int i) {
        return std::hypot(seen[(i + 1) % 4].x - seen[i].x, seen[(i + 1) % 4].y - seen[i].y);
    };
    // Top against bottom, then right against left. Sides of 200 and 60 give 3.3 and pass; 200 and
    // 50 give exactly 4 and fail.
    double ratioA = length(0) / std::max(1e-6, double(length(2)));
    double ratioB = length(1) / std::max(1e-6, double(length(3)));
    // The area catches slivers whose sides pass: a parallelogram with sides of 20 and 60 covers at
    // most 1200 square pixels.
    return ratioA < 4 && ratioA > 0.25 && ratioB < 4 && ratioB > 0.25 && cv::contourArea(seen) > 1500;
}

} // namespace engine::tracking
