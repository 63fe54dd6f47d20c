#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Result.h"

#include <filesystem>

namespace engine {

// Camera frames to and from picture files (PNG, or JPEG by a .jpg/.jpeg name), for
// tools, test pictures and the image-folder camera. Safe on any thread.
Status WriteFramePicture(const Texture& frame, const std::filesystem::path& file);
Result<Texture> ReadFramePicture(const std::filesystem::path& file);

} // namespace engine
