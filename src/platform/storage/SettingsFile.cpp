/*
 * Turns a JSON settings file into a map of names to texts, reporting trouble through the log
 * rather than to the caller. The bounded read comes first, then the parse of the whole text, then
 * a pass that takes or skips each member by itself, so one unsuitable member does not cost the
 * others.
 */
#include "platform/storage/SettingsFile.h"

#include "platform/runtime/Log.h"
#include "platform/storage/FileText.h"

#include <nlohmann/json.hpp>

namespace engine {

std::map<std::string, std::string> ReadSettingsFile(const std::string& path)
{
    std::map<std::string, std::string> settings;
    Result<std::string> text = ReadSmallFile(path, kMaxSettingsFileBytes);
    if (!text)
    {
        // An absent file is an ordinary case and logs nothing.
        if (text.Error() != "missing")
        {
            Log::Warning("Settings file " + path + " cannot be read (" + text.Error() +
                         "); using the defaults");
        }
        return settings;
    }
    // The final false turns parse exceptions off; malformed text yields a discarded value instead,
    // tested next.
    nlohmann::json document = nlohmann::json::parse(text.Value(), nullptr, false);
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
