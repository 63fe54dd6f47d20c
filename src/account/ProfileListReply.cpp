// The reading of a profile list reply, apart from the requests: a reply text in, profiles out,
// so that the fuzz targets take it without the engine.
#include "account/AccountClient.h"
#include "core/GB.h"
#include "platform/net/Json.h"
#include "platform/runtime/Log.h"

#include <string>

using engine::Json;

std::string AccountClient::CutName(const engine::Json& value, std::size_t maxBytes)
{
    std::string text = value.Text();
    if (text.size() <= maxBytes)
    {
        return text;
    }
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    {
        --end;
    }
    engine::Log::Warning("\"" + value.Path() + "\" is longer than " + std::to_string(maxBytes) +
                         " bytes; cut to " + std::to_string(end));
    text.resize(end);
    return text;
}

std::vector<Profile> AccountClient::ReadProfileList(std::string_view reply, std::size_t* listed)
{
    std::vector<Profile> profiles;
    for (const Json& element : Json::Parse(reply).Member("info").Elements())
    {
        Profile profile;
        // Both index the six slots and the six pictures: a value outside them is the server's
        // fault, and that profile is left out rather than read past a list.
        const int32_t slot = element.Member("profile_num").Int();
        const int32_t picture = element.Member("profile_sprite_Idx").Int();
        if (slot < 0 || slot >= GB::G_Profile_Count || picture < 0 || picture >= GB::G_Profile_Count)
        {
            engine::Log::Warning("Skipped a profile of the server: profile_num " + std::to_string(slot) +
                                 ", profile_sprite_Idx " + std::to_string(picture) +
                                 " (both must be 0 to 5)");
            continue;
        }
        profile.profile_char = static_cast<Profile_Character>(slot);
        profile.spriteIdx = picture;
        profile.profile_name = CutName(element.Member("profile_name"), kMaxNameBytes);
        profile.isAdded = element.Member("profile_isadded").Int() == 1;
        profile.pirate_chapter = element.Member("pirate_chapter").Int();
        profile.pirate_lesson = element.Member("pirate_lesson").Int();
        profile.kingdom_chapter = element.Member("royaute_chapter").Int();
        profile.kingdom_lesson = element.Member("royaute_lesson").Int();
        profile.animal_chapter = element.Member("animals_chapter").Int();
        profile.animal_lesson = element.Member("animals_lesson").Int();
        profiles.push_back(std::move(profile));
    }
    const auto slots = static_cast<std::size_t>(GB::G_Profile_Count);
    if (listed != nullptr)
    {
        *listed = profiles.size();
    }
    if (profiles.size() > slots)
    {
        engine::Log::Warning("The server listed " + std::to_string(profiles.size()) +
                             " profiles; the first " + std::to_string(slots) + " are kept");
        profiles.resize(slots);
    }
    return profiles;
}
