#pragma once

#include <string>

namespace engine {

// A text resource as its file holds it (UTF-8, a leading byte-order mark removed). Shared through
// std::shared_ptr and never changed once loaded.
struct TextAsset
{
    // The file name without folder or extension ("English").
    std::string name;
    std::string text;
};

} // namespace engine
