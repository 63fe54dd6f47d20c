#pragma once

#include "platform/media/Texture.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads the text of a QR code in a picture (a camera frame, a photo of a viewer's code), with
// zbar, which finds the code in the picture as well. Empty when no code can be found or decoded.
//
//   viewer.SetCodeSource([&] { return engine::ReadQrCode(camera.LatestFrame()); });
std::optional<std::string> ReadQrCode(const Texture& picture);
// The same for a picture file (PNG or JPEG); empty when the file cannot be read.
std::optional<std::string> ReadQrCodeFile(const std::filesystem::path& file);

} // namespace engine
