#include "platform/storage/SettingsFile.h"

#include "platform/runtime/Log.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

std::map<std::string, std::string> ReadSettingsFile(const std::string& path)
{
    std::map<std::string, std::string> settings;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
    {
        return settings;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Log::Warning("Settings file " + path + " is not a JSON object; using the defaults");
        return settings;
    }
    for (const auto& [name, value] : document.items())
    {
        if (value.is_string())
        {
            settings[name] = value.get<std::string>();
        }
        else if (value.is_boolean())
        {
            // A switch: read back as the text "true" or "false".
            settings[name] = value.get<bool>() ? "true" : "false";
        }
        else
        {
            Log::Warning("Setting '" + name + "' in " + path + " is not a text; ignored");
        }
    }
    return settings;
}

} // namespace engine
