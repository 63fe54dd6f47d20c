#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

// Far above a file of a few addresses.
constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;

// A flat JSON object of text settings in a file, such as the data folder's "settings.json".
// A missing file gives no values; an unreadable, malformed or oversized one (over
// kMaxSettingsFileBytes), or anything but a regular file (a FIFO, a device), gives no values and
// a warning, at once. A boolean member reads as "true" or "false"; members of other kinds are skipped with a
// warning.
std::map<std::string, std::string> ReadSettingsFile(const std::string& path);

} // namespace engine
