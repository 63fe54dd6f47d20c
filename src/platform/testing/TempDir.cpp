/*
 * Reads and writes whole files in binary mode, so bytes such as line ends and zeros pass
 * unchanged.
 */
#include "platform/testing/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace engine::testing {

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered data may fail to reach the file only at the flush, so the stream is tested after
    // it; a failed open shows here too.
    return static_cast<bool>(out.flush());
}

} // namespace engine::testing
