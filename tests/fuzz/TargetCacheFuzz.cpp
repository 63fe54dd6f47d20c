// The training-cache reader on any bytes, as found and once more sealed with a fresh checksum (so
// that the walk reaches the counts and sizes behind it): a refusal with a reason, or a target
// whose every count agrees with the picture and that writes back to the very same bytes.
#include "platform/tracking/TargetCacheFile.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace engine::tracking;

// The picture the seeds were trained from, as far as the reader sees it.
constexpr CacheExpectation kPicture { 0x5eed5eed5eed5eedull, 64, 48 };
constexpr size_t kVersionAt = 8;
constexpr size_t kHashAt = 12;

void Check(std::span<const uint8_t> bytes)
{
    const CacheRead read = ParseTargetCache(bytes, kPicture);
    if (read.state != CacheState::Usable)
    {
        if (read.reason.empty())
        {
            __builtin_trap();
        }
        return;
    }
    const CachedTarget& target = read.target;
    const auto [thumbWidth, thumbHeight] = ThumbnailSize(kPicture.width, kPicture.height);
    if (target.width != kPicture.width || target.height != kPicture.height || target.points.empty() ||
        target.points.size() > size_t(kMaxTrainedPoints) ||
        target.descriptors.size() != target.points.size() * kDescriptorBytes ||
        target.thumbnailWidth != thumbWidth || target.thumbnailHeight != thumbHeight ||
        target.thumbnail.size() != size_t(thumbWidth) * size_t(thumbHeight) ||
        bytes.size() > MaxTargetCacheBytes())
    {
        __builtin_trap();
    }
    for (const CachedPoint& point : target.points)
    {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
        {
            __builtin_trap();
        }
    }
    const std::vector<uint8_t> again = EncodeTargetCache(target, kPicture.pictureHash);
    if (again.size() != bytes.size() || std::memcmp(again.data(), bytes.data(), bytes.size()) != 0)
    {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(std::span<const uint8_t>(data, size));
    if (size < kHashAt + sizeof(uint64_t) + sizeof(uint64_t))
    {
        return 0;
    }
    std::vector<uint8_t> sealed(data, data + size);
    std::memcpy(sealed.data() + kVersionAt, &kTrainingVersion, sizeof kTrainingVersion);
    std::memcpy(sealed.data() + kHashAt, &kPicture.pictureHash, sizeof kPicture.pictureHash);
    const uint64_t checksum = ChecksumBytes(std::span<const uint8_t>(sealed).first(size - sizeof(uint64_t)));
    std::memcpy(sealed.data() + size - sizeof checksum, &checksum, sizeof checksum);
    Check(sealed);
    return 0;
}
