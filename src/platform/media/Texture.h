#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture in one layout whatever its file held: 8-bit RGBA, rows from the top,
// width * height * 4 bytes, alpha straight (not premultiplied). Shared through std::shared_ptr
// and never changed once loaded.
struct Texture
{
    // The file name without folder or extension ("07").
    std::string name;
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> pixels;
};

} // namespace engine
