#pragma once

#include <optional>
#include <string>
#include <string_view>

// The shared enumerations of the app. Their value names are parts of stored keys, resource
// paths and folder names, so they are spelled exactly as stored, misspellings included.

// The interface language of the classic menu; its names are resource names ("Languages/Espanol").
enum class LanguageType
{
    English = 0,
    Espanol = 1,
    French = 2,
};

// A language as the platform's numeric system-language code: the learning language everywhere
// and the interface language of the panel menu.
enum class LanguageCode
{
    English = 10,
    French = 14,
    Spanish = 34,
};

enum class Theme
{
    Pirate = 0,
    Kingdom = 1,
    Animal = 2,
};

// Values 0 to 5 are the six profile slots of an account; None marks the default profile of a
// user who skipped sign-in.
enum class Profile_Character
{
    Mermaid = 0,
    Prate_Baby = 1,
    King = 2,
    Moneky = 3,
    Princess = 4,
    Pirate_Dad = 5,
    None = 6,
};

// "English", "Espanol", "French"; empty for a value outside the enumeration.
std::string_view NameOf(LanguageType value);
// "English", "French", "Spanish"; empty for a value outside the enumeration.
std::string_view NameOf(LanguageCode value);
// "Pirate", "Kingdom", "Animal"; empty for a value outside the enumeration.
std::string_view NameOf(Theme value);
// The slot name, or the value's decimal digits when it has no name (as key names need).
std::string NameOf(Profile_Character value);

// Any code other than the three known ones means English, as every language change does.
LanguageCode LanguageCodeOrEnglish(int code);
std::optional<LanguageType> LanguageTypeFromName(std::string_view name);
