#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Result.h"

#include <filesystem>

namespace engine {

// Decodes a PNG of any colour type and bit depth (palette, grey, with or without alpha or a
// transparency chunk, 1 to 16 bits, interlaced or not) into 8-bit straight RGBA, rows from the
// top; 16-bit samples are rounded to 8 bits, and samples are taken as stored (no gamma change). Refuses
// sides over 16384 pixels. The texture's name is left empty for the caller. Safe on any thread.
Result<Texture> DecodePngFile(const std::filesystem::path& file);

} // namespace engine
