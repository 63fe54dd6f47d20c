/*
 * Starts from the struct's defaults and replaces just the fields whose keys settings.json names,
 * so a partial file is enough.
 */
#include "core/AppSettings.h"

#include "platform/storage/SettingsFile.h"

#include <filesystem>

AppSettings AppSettings::Load(const std::string& dataPath)
{
    AppSettings settings;
    auto values = engine::ReadSettingsFile((std::filesystem::path(dataPath) / "settings.json").string());
    auto take = [&](const char* name, std::string& field) {
        if (auto found = values.find(name); found != values.end())
        {
            field = found->second;
        }
    };
    take("BasicURL", settings.basicUrl);
    take("TestImageURL", settings.testImageUrl);
    take("SisterAppStoreURL", settings.sisterAppStoreUrl);
    take("ExtraCAFile", settings.extraCaFile);
    take("Menu", settings.menu);
    if (auto found = values.find("ParentalGate"); found != values.end())
    {
        // The value is compared as text: anything but exactly "false", such as "False" or "0",
        // keeps the gate on.
        settings.parentalGate = found->second != "false";
    }
    return settings;
}
