#pragma once

#include "platform/testing/TempFolder.h"

#include <string>
#include <string_view>

namespace engine::testing {

// One temporary folder type for every test.
using TempDir = TempFolder;

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Replaces a file's content; false when it cannot be written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace engine::testing
