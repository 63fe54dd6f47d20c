#pragma once

#include "platform/media/Texture.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads the text of a QR code in a picture (a camera frame, a photo of a viewer's code), with
// OpenCV's QR detector. Empty when no code can be found or decoded.
//
//   viewer.SetCodeSource([&] { return engine::ReadQrCode(camera.LatestFrame()); });
std::optional<std::string> ReadQrCode(const Texture& picture);
// The same for a picture file (PNG or JPEG); empty when the file cannot be read.
std::optional<std::string> ReadQrCodeFile(const std::filesystem::path& file);
// A picture of a QR code holding `text`, `modulePixels` pixels per module with a quiet margin,
// black on white (for a viewer's code sheet, and for tests of the reader).
Texture MakeQrCode(const std::string& text, int modulePixels = 8);

} // namespace engine
