/*
 * Turns a trained picture into cache file bytes and back, accepting a file only when it fits the
 * picture it is meant for. The caller derives an expectation from the picture's PNG bytes, then
 * hands it to the parser with the file's bytes. Parsing walks a cursor through the same field
 * order the encoder writes, so a change to one side needs the same change on the other. A version
 * or picture mismatch is told apart from damage before the checksum is tested. The functions share
 * no mutable state.
 */
#include "platform/tracking/TargetCacheFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine::tracking {

namespace {

// Layout: magic, version, picture hash, picture width and height, point count, the points (x, y
// as floats), their descriptors, thumbnail width and height, its bytes, and a hash of every byte
// before it. Numbers in the machine's order: the cache never leaves the device that wrote it.
constexpr char kMagic[8] = { 'S', 'G', 'T', 'A', 'R', 'G', 'E', 'T' };
// The thumbnail has a row per cell of the likeness grid at least.
constexpr int kMinThumbnailHeight = 8;
// The picture decoder's caps on a side, and the smallest picture the trainer takes.
constexpr int kMaxPictureSide = 16384;
constexpr int kMinPictureSide = 32;

// Holds a view, not a copy, so the bytes must outlive it. `m_at` moves only after a length check
// and so never passes the end, which keeps the unsigned subtraction `size() - m_at` from wrapping.
// A failed read changes neither the output nor the position.
class Cursor
{
public:
    explicit Cursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    template <class T> bool Get(T& value)
    {
        if (m_bytes.size() - m_at < sizeof(T))
        {
            return false;
        }
        // Copied rather than cast, since a field may start at an address not aligned for its type.
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    bool Get(void* out, size_t count)
    {
        if (m_bytes.size() - m_at < count)
        {
            return false;
        }
        std::memcpy(out, m_bytes.data() + m_at, count);
        m_at += count;
        return true;
    }
    size_t Left() const { return m_bytes.size() - m_at; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at { 0 };
};

// Builds a fresh result, so a target half filled by the parser is dropped with the failure.
CacheRead Damaged(std::string reason)
{
    CacheRead read;
    read.state = CacheState::Damaged;
    read.reason = std::move(reason);
    return read;
}

CacheRead Stale(std::string reason)
{
    CacheRead read;
    read.state = CacheState::Stale;
    read.reason = std::move(reason);
    return read;
}

uint32_t BigEndian32(const uint8_t* bytes)
{
    // Each byte is widened before its shift so that a high top byte is not shifted as a signed
    // int. Bytes 00 00 02 58 give 2 * 256 + 88 = 600.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

} // namespace

// Runs over the encoded file, not its pixels, so the same image saved with different bytes gets a
// different hash. The result is stored in cache files: changing either constant makes existing
// ones stale.
uint64_t HashBytes(std::span<const uint8_t> bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : bytes)
    {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

uint64_t ChecksumBytes(std::span<const uint8_t> bytes)
{
    // Eight bytes a step, each word mixed in by a multiply and a rotation: a whole book's cache
    // is checked at every start, and a byte at a time cost a sixth of the load.
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    // The length seeds the hash because the tail is padded with zeros: without it, inputs
    // differing only by a few trailing zero bytes could give the same result.
    uint64_t hash = 0x243F6A8885A308D3ull ^ bytes.size();
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8)
    {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = std::rotl((hash ^ word) * kMultiplier, 29);
    }
    uint64_t tail = 0;
    if (at < bytes.size())
    {
        std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    }
    // Runs even when nothing is left over: 20 bytes take two whole words and a 4-byte tail, 16
    // bytes two words and a zero tail.
    hash = std::rotl((hash ^ tail) * kMultiplier, 29);
    return (hash ^ (hash >> 32)) * kMultiplier;
}

std::pair<int, int> ThumbnailSize(int pictureWidth, int pictureHeight)
{
    // A 600x800 picture gives 96 * 800 / 600 = 128 rows. A 3000x100 one gives 3.2, which the
    // minimum raises to 8. The `max` on the width avoids dividing by zero.
    const double height = kThumbnailWidth * double(pictureHeight) / std::max(1, pictureWidth);
    return { kThumbnailWidth, std::max(kMinThumbnailHeight, int(std::lround(height))) };
}

std::optional<std::pair<int, int>> PngSides(std::span<const uint8_t> bytes)
{
    static constexpr uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type and
    // 4 for each side.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    {
        return std::nullopt;
    }
    const uint32_t width = BigEndian32(bytes.data() + 16);
    const uint32_t height = BigEndian32(bytes.data() + 20);
    // Compared while still unsigned, as a huge value cast to int first could turn negative and
    // slip under the cap.
    if (width == 0 || height == 0 || width > uint32_t(kMaxPictureSide) || height > uint32_t(kMaxPictureSide))
    {
        return std::nullopt;
    }
    return std::pair<int, int> { int(width), int(height) };
}

std::optional<CacheExpectation> ExpectCacheFor(std::span<const uint8_t> pictureBytes)
{
    auto sides = PngSides(pictureBytes);
    if (!sides)
    {
        return std::nullopt;
    }
    return CacheExpectation { HashBytes(pictureBytes), sides->first, sides->second };
}

// The narrowest, tallest picture has the largest thumbnail: 32x16384 gives 96x49152, or 4,718,592
// bytes. With 3,400 points at 40 bytes and 48 bytes of fixed fields, that makes 4,854,640. A field
// added to the layout must be added here too.
std::size_t MaxTargetCacheBytes()
{
    const auto [thumbWidth, thumbHeight] = ThumbnailSize(kMinPictureSide, kMaxPictureSide);
    return sizeof kMagic + sizeof(uint32_t) + sizeof(uint64_t) + 3 * sizeof(int32_t) +
           size_t(kMaxTrainedPoints) * (sizeof(CachedPoint) + kDescriptorBytes) + 2 * sizeof(int32_t) +
           size_t(thumbWidth) * size_t(thumbHeight) + sizeof(uint64_t);
}

CacheRead ParseTargetCache(std::span<const uint8_t> bytes, const CacheExpectation& expected)
{
    Cursor in(bytes);
    char magic[8];
    uint32_t version = 0;
    uint64_t hash = 0;
    if (!in.Get(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
    {
        return Damaged("not a training cache file");
    }
    if (!in.Get(version) || !in.Get(hash))
    {
        return Damaged("cut short");
    }
    // Tested before the checksum, so a file from another training version is reported as stale,
    // whatever its remaining layout.
    if (version != kTrainingVersion)
    {
        return Stale("trained by version " + std::to_string(version));
    }
    if (hash != expected.pictureHash)
    {
        return Stale("trained from other picture bytes");
    }
    // The checksum first: a file that fails it says nothing trustworthy about its counts.
    if (bytes.size() < sizeof(uint64_t) + 32)
    {
        return Damaged("cut short");
    }
    uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + bytes.size() - sizeof checksum, sizeof checksum);
    if (checksum != ChecksumBytes(bytes.first(bytes.size() - sizeof checksum)))
    {
        return Damaged("checksum does not match");
    }

    CacheRead read;
    CachedTarget& target = read.target;
    int32_t width = 0, height = 0, points = 0, thumbWidth = 0, thumbHeight = 0;
    if (!in.Get(width) || !in.Get(height) || !in.Get(points))
    {
        return Damaged("cut short");
    }
    if (width != expected.width || height != expected.height)
    {
        return Damaged("picture size " + std::to_string(width) + "x" + std::to_string(height) + " is not " +
                       std::to_string(expected.width) + "x" + std::to_string(expected.height));
    }
    // Must come before the casts to `size_t`, where a negative count would become enormous; the
    // cap also bounds the allocations below.
    if (points <= 0 || points > kMaxTrainedPoints)
    {
        return Damaged(std::to_string(points) + " points");
    }
    const size_t pointBytes = size_t(points) * sizeof(CachedPoint);
    const size_t descriptorBytes = size_t(points) * kDescriptorBytes;
    // Covers the points, the descriptors, both thumbnail sides and the checksum at once, which is
    // why the reads that follow can ignore their results.
    if (in.Left() < pointBytes + descriptorBytes + 2 * sizeof(int32_t) + sizeof(uint64_t))
    {
        return Damaged("cut short");
    }
    target.width = width;
    target.height = height;
    target.points.resize(size_t(points));
    target.descriptors.resize(descriptorBytes);
    (void)in.Get(target.points.data(), pointBytes);
    (void)in.Get(target.descriptors.data(), descriptorBytes);
    // Points come from views tilted off the page, so a few lie just past its edge; none far off.
    const float marginX = float(width) / 2, marginY = float(height) / 2;
    for (const CachedPoint& point : target.points)
    {
        // The finite test is needed on its own, since NaN compares false with every bound. For a
        // 600 wide picture, x may run from -300 to 900.
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < -marginX ||
            point.x > float(width) + marginX || point.y < -marginY || point.y > float(height) + marginY)
        {
            return Damaged("a point off the picture");
        }
    }
    (void)in.Get(thumbWidth);
    (void)in.Get(thumbHeight);
    const auto [expectedThumbWidth, expectedThumbHeight] = ThumbnailSize(width, height);
    if (thumbWidth != expectedThumbWidth || thumbHeight != expectedThumbHeight)
    {
        return Damaged("thumbnail " + std::to_string(thumbWidth) + "x" + std::to_string(thumbHeight) +
                       " is not " + std::to_string(expectedThumbWidth) + "x" +
                       std::to_string(expectedThumbHeight));
    }
    const size_t thumbBytes = size_t(thumbWidth) * size_t(thumbHeight);
    // An exact match, not a minimum: the cursor must have just the thumbnail and the 8 checksum
    // bytes left, so extra bytes are refused even under a matching checksum.
    if (in.Left() != thumbBytes + sizeof(uint64_t))
    {
        return Damaged(in.Left() < thumbBytes + sizeof(uint64_t) ? "cut short" : "bytes past the end");
    }
    target.thumbnailWidth = thumbWidth;
    target.thumbnailHeight = thumbHeight;
    target.thumbnail.resize(thumbBytes);
    (void)in.Get(target.thumbnail.data(), thumbBytes);
    read.state = CacheState::Usable;
    return read;
}

// Checks nothing itself: `descriptors` must hold `kDescriptorBytes` per point and `thumbnail`
// width times height bytes, or the parser will refuse the result.
std::vector<uint8_t> EncodeTargetCache(const CachedTarget& target, uint64_t pictureHash)
{
    const size_t pointBytes = target.points.size() * sizeof(CachedPoint);
    std::vector<uint8_t> out(sizeof kMagic + sizeof(uint32_t) + sizeof(uint64_t) + 3 * sizeof(int32_t) +
                             pointBytes + target.descriptors.size() + 2 * sizeof(int32_t) +
                             target.thumbnail.size() + sizeof(uint64_t));
    size_t at = 0;
    // Sized once and filled in place: growing the vector piece by piece trips the compiler's
    // bounds analysis for nothing.
    auto put = [&](const void* bytes, size_t count) {
        // An empty vector's `data()` may be null, which `memcpy` must not be given even for zero
        // bytes.
        if (count > 0)
        {
            std::memcpy(out.data() + at, bytes, count);
            at += count;
        }
    };
    const int32_t sizes[] = { int32_t(target.width), int32_t(target.height), int32_t(target.points.size()) };
    const int32_t thumbnailSize[] = { int32_t(target.thumbnailWidth), int32_t(target.thumbnailHeight) };
    put(kMagic, sizeof kMagic);
    put(&kTrainingVersion, sizeof kTrainingVersion);
    put(&pictureHash, sizeof pictureHash);
    put(sizes, sizeof sizes);
    put(target.points.data(), pointBytes);
    put(target.descriptors.data(), target.descriptors.size());
    put(thumbnailSize, sizeof thumbnailSize);
    put(target.thumbnail.data(), target.thumbnail.size());
    // By now `at` is 8 short of the end, so the sum covers everything but its own slot.
    const uint64_t checksum = ChecksumBytes(std::span<const uint8_t>(out).first(at));
    put(&checksum, sizeof checksum);
    return out;
}

} // namespace engine::tracking
