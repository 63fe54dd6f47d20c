#pragma once

#include "platform/media/Texture.h"

#include <string>

namespace engine::testing {

// A picture of a QR code holding `text`, `modulePixels` pixels per module with a quiet margin,
// black on white, for tests of the reader. (The app only reads codes; the encoder stays out of it.)
Texture MakeQrCode(const std::string& text, int modulePixels = 8);

} // namespace engine::testing
