#pragma once

#include <map>
#include <string>

namespace engine {

// A flat JSON object of text settings in a file, such as the data folder's "settings.json".
// A missing file gives no values; an unreadable or malformed one gives no values and a warning.
// A boolean member reads as "true" or "false"; members of other kinds are skipped with a warning.
std::map<std::string, std::string> ReadSettingsFile(const std::string& path);

} // namespace engine
