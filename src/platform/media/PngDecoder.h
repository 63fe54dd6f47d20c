#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

// Through libpng (png.h).
//
// Decodes a PNG of any colour type and bit depth (palette, grey, with or without alpha or a
// transparency chunk, 1 to 16 bits, interlaced or not) into 8-bit straight RGBA, rows from the
// top; 16-bit samples are rounded to 8 bits, and samples are taken as stored (no gamma change). Refuses
// sides over 16384 pixels and more than kMaxPngPixels pixels, as the header claims them, before any
// memory is taken. The texture's name is left empty for the caller. Safe on any thread.
Result<Texture> DecodePngFile(const std::filesystem::path& file);
// The same for a PNG already in memory (a page picture read for its hash, say).
Result<Texture> DecodePngBytes(std::span<const std::uint8_t> bytes);

// Writes straight RGBA pixels (texture layout, rows from the top) as an 8-bit RGBA PNG.
Status WritePngFile(const Texture& picture, const std::filesystem::path& file);

// 4096 × 4096 pixels, 64 MiB of RGBA: sixteen times the largest book page. A 1-bit PNG of a few
// kilobytes may claim a gigabyte of pixels.
constexpr std::size_t kMaxPngPixels = std::size_t { 4096 } * 4096;

} // namespace engine
