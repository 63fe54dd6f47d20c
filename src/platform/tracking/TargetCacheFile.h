#pragma once

// The bytes of one picture's training cache file, with no OpenCV types, so that the reader can be
// driven on any bytes (tests/fuzz) without the recogniser.
//
//   auto expected = engine::tracking::ExpectCacheFor(pictureBytes);
//   auto read = engine::tracking::ParseTargetCache(fileBytes, *expected);
//   if (read.state == engine::tracking::CacheState::Usable) use(read.target);

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::tracking {

// Bump when training changes, so that old cache files are trained again.
inline constexpr uint32_t kTrainingVersion = 8;
// Every picture is trained to at most this many points (the views' feature budgets, with room for
// the ties the detector keeps); a file claiming more was not written by the trainer.
inline constexpr int kMaxTrainedPoints = 3400;
inline constexpr int kDescriptorBytes = 32;
// Wide enough for the likeness check's eight cells a side to hold detail of their own.
inline constexpr int kThumbnailWidth = 96;

struct CachedPoint
{
    float x { 0 };
    float y { 0 };
};

// What a cache file holds: the picture's size, its points with one descriptor each, and the
// small grey copy of the picture (rows of `thumbnailWidth` bytes).
struct CachedTarget
{
    int width { 0 };
    int height { 0 };
    std::vector<CachedPoint> points;
    std::vector<uint8_t> descriptors;
    int thumbnailWidth { 0 };
    int thumbnailHeight { 0 };
    std::vector<uint8_t> thumbnail;
};

// What the file must agree with: the picture it was trained from.
struct CacheExpectation
{
    uint64_t pictureHash { 0 };
    int width { 0 };
    int height { 0 };
};

enum class CacheState
{
    // No file: trained, nothing to say.
    Missing,
    // Written by another training version or for other picture bytes: trained again quietly.
    Stale,
    // Anything else that does not hold: trained again, with a warning naming `reason`.
    Damaged,
    Usable,
};

struct CacheRead
{
    CacheState state { CacheState::Missing };
    std::string reason;
    CachedTarget target;
};

// The thumbnail the trainer makes of a picture of this size: kThumbnailWidth wide, the height
// keeping the picture's proportions.
std::pair<int, int> ThumbnailSize(int pictureWidth, int pictureHeight);
// The sides a PNG's header claims; empty when the bytes do not start as a PNG.
std::optional<std::pair<int, int>> PngSides(std::span<const uint8_t> bytes);
// The expectation for a page picture's bytes; empty when they are not a PNG.
std::optional<CacheExpectation> ExpectCacheFor(std::span<const uint8_t> pictureBytes);

// Checks every count and size against `expected`, every point for a finite place on or near the
// picture, and the checksum of the whole file; Usable only when all of it holds.
CacheRead ParseTargetCache(std::span<const uint8_t> bytes, const CacheExpectation& expected);
// The file bytes of `target`, checksum last.
std::vector<uint8_t> EncodeTargetCache(const CachedTarget& target, uint64_t pictureHash);

// The largest file the trainer writes for any picture within the decoder's caps.
std::size_t MaxTargetCacheBytes();
// The hash that ties a cache file to its picture's bytes.
uint64_t HashBytes(std::span<const uint8_t> bytes);
// The checksum a cache file ends with, of every byte before it.
uint64_t ChecksumBytes(std::span<const uint8_t> bytes);

} // namespace engine::tracking
