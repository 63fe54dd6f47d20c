#pragma once

#include "platform/runtime/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The whole content of a regular file, byte for byte; fails on a folder or a read error.
Result<std::string> ReadWholeFile(const std::filesystem::path& file);

// The whole content of a small configuration file. Fails, without waiting and without reading on,
// when the path is missing ("missing"), is not a regular file (a folder, a FIFO, a device such as
// /dev/zero: "not a regular file"), cannot be opened ("permission denied" and the like), or holds
// more than `maxBytes` ("larger than N bytes").
Result<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

// Removes a leading UTF-8 byte-order mark, which editors add and parsers trip over.
void StripUtf8ByteOrderMark(std::string& text);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace engine
