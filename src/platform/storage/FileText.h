#pragma once

#include "platform/runtime/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The whole content of a regular file, byte for byte; fails on a folder or a read error.
Result<std::string> ReadWholeFile(const std::filesystem::path& file);

// Removes a leading UTF-8 byte-order mark, which editors add and parsers trip over.
void StripUtf8ByteOrderMark(std::string& text);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace engine
