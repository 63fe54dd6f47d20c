#pragma once

// What a trained target holds and how a picture is trained; OpenCV types, so only the tracking
// code includes this.

#include "platform/media/Texture.h"
#include "platform/tracking/HammingIndex.h"
#include "platform/tracking/TargetCacheFile.h"
#include "platform/tracking/TargetSet.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine::tracking {

struct TrainedTarget
{
    std::string name;
    // The picture's own size; feature points are in its pixels.
    cv::Size pictureSize;
    std::vector<cv::Point2f> points;
    // One ORB descriptor (32 bytes) per point.
    cv::Mat descriptors;
    // A small grey copy of the picture for the photometric check.
    cv::Mat thumbnail;
};

// Features of a picture seen straight on and tilted several ways, mapped back to the picture.
TrainedTarget Train(const std::string& name, const cv::Mat& grey);
// Grey picture from encoded file bytes; empty when they do not decode.
// A page picture in grey as the trainer has always seen it: the weights 0.299, 0.587 and 0.114
// in 32768ths, truncated (what a PNG reader's own grey conversion gives), so that targets trained
// and cached before match those trained now.
cv::Mat PictureGrey(const Texture& picture);
cv::Mat DecodeGrey(std::span<const uint8_t> bytes);

// The cache file of one picture: usable only for the same picture bytes and training version,
// and only when every count and size agrees with that picture. Never waits: a path that is not a
// regular file (a FIFO, a device) is Damaged. `target` is filled only when Usable; `reason` says
// what did not hold otherwise.
CacheState ReadCached(const std::filesystem::path& file, const CacheExpectation& expected,
                      TrainedTarget& target, std::string& reason);
bool WriteCached(const std::filesystem::path& file, uint64_t pictureHash, const TrainedTarget& target);

enum class LikenessCells
{
    // Every textured cell of the picture counts: one beyond the frame or under a hand is a bad one.
    CountAll,
    // Cells beyond the frame's edge and cells the frame shows flat where the picture is textured
    // (a hand, a glare) are left out; enough of the page must be left to judge.
    SkipCovered,
};

// How alike the frame is to the target's picture where `homography` (picture to frame) puts it:
// the share of textured cells of a grid over the picture whose correlation with the frame is good,
// 0 to 1; 0 when too little of the page is in the frame.
float Likeness(const cv::Mat& frameGrey, const TrainedTarget& target, const cv::Matx33d& homography,
               LikenessCells cells = LikenessCells::SkipCovered);

// `homography` (picture to frame) refined by aligning the frame with the target's thumbnail pixel
// by pixel: the corners that features leave loose (the far end of a steep page) come out where the
// picture is. False, with `homography` as it was, when the alignment does not settle, wanders
// off, or agrees less with the frame than the pose it started from.
bool AlignToPicture(const cv::Mat& frameGrey, const TrainedTarget& target, cv::Matx33d& homography);

// Whether a homography puts the picture in the frame as a plausible page: convex, not folded,
// not tiny, not absurdly stretched.
bool IsPlausiblePage(const TrainedTarget& target, const cv::Matx33d& homography, cv::Size frameSize);

} // namespace engine::tracking

struct engine::TargetSet::Data
{
    std::vector<tracking::TrainedTarget> targets;
    // Every target's descriptors in one matrix, with the target and point of each row.
    cv::Mat descriptors;
    std::vector<int> owners;
    std::vector<int> pointOf;
    std::unique_ptr<tracking::HammingIndex> index;
    int trained { 0 };
};
