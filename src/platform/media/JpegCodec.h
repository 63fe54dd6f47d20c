#pragma once

#include "platform/runtime/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// The JPEG codec is libjpeg (jpeglib.h), as Debian ships it (libjpeg-turbo).
//
// Byte order of the pixels given to or taken from the JPEG codec: the engine's textures are
// RGBA, the tracker's frames BGR.
enum class JpegLayout
{
    Rgba,
    Bgr,
};

struct JpegPicture
{
    int width { 0 };
    int height { 0 };
    // Rows from the top, width * (4 or 3) bytes each, as the layout asked for.
    std::vector<std::uint8_t> pixels;
};

// The same cap as for PNG pictures, checked against the header before any row is allocated.
constexpr std::size_t kMaxJpegPixels = std::size_t { 4096 } * 4096;
// A progressive picture has ten scans or so; each scan is a pass over the whole picture, and a
// small file may hold thousands of them.
constexpr int kMaxJpegScans = 100;

// Baseline JPEG at `quality` (1 to 100), the codec's default settings. `stride` is the byte
// distance between rows. Safe on any thread.
Result<std::vector<std::uint8_t>> EncodeJpeg(const std::uint8_t* pixels, int width, int height,
                                             std::size_t stride, JpegLayout layout, int quality);
// Decodes with the codec's accurate (not its fast) settings; refuses more than kMaxJpegScans scans.
// Safe on any thread.
Result<JpegPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, JpegLayout layout);

} // namespace engine
