/*
 * Recognises pages by comparing a frame's ORB features with those of every stored page in turn,
 * without a common index, so the time per frame grows with the number of pages. The constructor
 * reads the pictures and keeps their features; Recognise then matches, fits a homography per page
 * and ranks the pages by inliers. Each page is judged alone: one frame feature may support several
 * pages, and two pages found in the same place can both be returned.
 */
#include "platform/tracking/PlainOrbRecogniser.h"

#include "platform/media/PngDecoder.h"
#include "platform/tracking/TargetSet.h"
#include "platform/tracking/TargetTraining.h"
#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

namespace engine {

namespace {

constexpr int kTargetFeatures = 1000;
constexpr int kTargetScales = 3;
// An octave apart: the picture at full, half and quarter size, as a page lies in the frame.
constexpr float kScaleStep = 2.0f;
constexpr int kFrameFeatures = 1500;
constexpr float kRatio = 0.8f;
// Serves twice in Recognise: as the least number of matches worth fitting and as the least number
// that must agree with the fit.
constexpr int kMinInliers = 15;

// keypoints[i] belongs to row i of descriptors. The size is that of the grey picture the keypoints
// were found in, so both use the same pixels.
struct PlainTarget
{
    std::string name;
    cv::Size size;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
};

} // namespace

struct PlainOrbRecogniser::Targets
{
    std::vector<PlainTarget> targets;
    cv::Ptr<cv::ORB> frameDetector = cv::ORB::create(kFrameFeatures);
    // Cross-checking is left off, as it cannot be combined with asking for the two nearest
    // matches.
    cv::BFMatcher matcher { cv::NORM_HAMMING };
};

// All work on the pictures is done here, once. A picture that cannot be decoded or shows no
// features is left out without an error, so Size can be lower than the number of files.
PlainOrbRecogniser::PlainOrbRecogniser(const std::filesystem::path& folder, int maxPages)
    : m_targets(std::make_unique<Targets>()), m_maxPages(maxPages)
{
    cv::Ptr<cv::ORB> detector = cv::ORB::create(kTargetFeatures, kScaleStep, kTargetScales);
    for (const auto& [name, file] : ListPagePictures(folder))
    {
        Result<Texture> picture = DecodePngFile(file);
        if (!picture)
        {
            continue;
        }
        cv::Mat grey = tracking::PictureGrey(picture.Value());
        PlainTarget target { name, grey.size(), {}, {} };
        detector->detectAndCompute(grey, cv::noArray(), target.keypoints, target.descriptors);
        if (!target.keypoints.empty())
        {
            m_targets->targets.push_back(std::move(target));
        }
    }
}

// Defined here because Targets is only complete in this file.
PlainOrbRecogniser::~PlainOrbRecogniser() = default;

size_t PlainOrbRecogniser::Size() const
{
    return m_targets->targets.size();
}

size_t PlainOrbRecogniser::MemoryBytes() const
{
    size_t bytes = 0;
    for (const PlainTarget& target : m_targets->targets)
    {
        // total counts elements, which are single bytes in ORB descriptors. A page with 1000
        // features takes 32000 bytes for them, plus its keypoints; names and the detector are not
        // counted.
        bytes += target.keypoints.size() * sizeof(cv::KeyPoint) + target.descriptors.total();
    }
    return bytes;
}

std::vector<RecognisedPage> PlainOrbRecogniser::Recognise(const Texture& frame)
{
    std::vector<RecognisedPage> pages;
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * frame.height * 4)
    {
        return pages;
    }
    // One thread, as the floor was measured: OpenCV would otherwise spread the matching.
    tracking::UseLibraryThreads(1);
    cv::Mat rgba(frame.height, frame.width, CV_8UC4, const_cast<uint8_t*>(frame.pixels.data()));
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    m_targets->frameDetector->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
    if (descriptors.rows < 2)
    {
        return pages;
    }
    struct Hit
    {
        int inliers;
        RecognisedPage page;
    };
    std::vector<Hit> hits;
    for (const PlainTarget& target : m_targets->targets)
    {
        std::vector<std::vector<cv::DMatch>> matches;
        // The frame's features are the queries, so each gets its two nearest within this page. A
        // page with a single descriptor yields only one, which the size check below passes over.
        m_targets->matcher.knnMatch(descriptors, target.descriptors, matches, 2);
        std::vector<cv::Point2f> from, to;
        for (const auto& pair : matches)
        {
            // Distances 30 and 40 pass, as 30 is below 32; 35 and 40 do not. The rival is from the
            // same page, so details repeated within a page are lost as matches.
            if (pair.size() == 2 && pair[0].distance < kRatio * pair[1].distance)
            {
                from.push_back(target.keypoints[size_t(pair[0].trainIdx)].pt);
                to.push_back(keypoints[size_t(pair[0].queryIdx)].pt);
            }
        }
        if (int(from.size()) < kMinInliers)
        {
            continue;
        }
        std::vector<uchar> mask;
        cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 5.0, mask);
        // The mask marks the matches within 5 pixels of the fit; without a homography there is
        // nothing to count.
        int inliers = h.empty() ? 0 : cv::countNonZero(mask);
        if (inliers < kMinInliers)
        {
            continue;
        }
        std::array<double, 9> values;
        for (int i = 0; i < 9; ++i)
        {
            // The matrix from findHomography holds doubles, so it must be read as such; the
            // division sets its last element to 1.
            values[size_t(i)] = h.at<double>(i / 3, i % 3) / h.at<double>(2, 2);
        }
        RecognisedPage page;
        page.target = target.name;
        page.inliers = inliers;
        // No field of view is passed, so the default of MakeTargetPose applies. The likeness stays
        // 0, as the frame is not compared with the picture itself.
        page.pose = MakeTargetPose(values, target.size.width, target.size.height, frame.width, frame.height);
        hits.push_back({ inliers, std::move(page) });
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.inliers > b.inliers; });
    // The limit comes after sorting, so the pages with the most inliers are the ones kept; a limit
    // of 0 or less returns none.
    for (size_t i = 0; i < hits.size() && int(i) < m_maxPages; ++i)
    {
        pages.push_back(std::move(hits[i].page));
    }
    return pages;
}

} // namespace engine
