/*
 * Turns the shared enumerations into their stored spellings and finds values back from a number or
 * a name. The name switches have no default branch and leave unlisted values to the return after
 * the switch, so a number cast into an enumeration still gives a defined result.
 * LanguageTypeFromName searches through NameOf, which keeps both directions on one spelling.
 */
#include "core/Types.h"

std::string_view NameOf(LanguageType value)
{
    switch (value)
    {
    case LanguageType::English:
        return "English";
    case LanguageType::Espanol:
        return "Espanol";
    case LanguageType::French:
        return "French";
    }
    return {};
}

std::string_view NameOf(LanguageCode value)
{
    switch (value)
    {
    case LanguageCode::English:
        return "English";
    case LanguageCode::French:
        return "French";
    case LanguageCode::Spanish:
        return "Spanish";
    }
    return {};
}

std::string_view NameOf(Theme value)
{
    switch (value)
    {
    case Theme::Pirate:
        return "Pirate";
    case Theme::Kingdom:
        return "Kingdom";
    case Theme::Animal:
        return "Animal";
    }
    return {};
}

std::string NameOf(Profile_Character value)
{
    switch (value)
    {
    case Profile_Character::Mermaid:
        return "Mermaid";
    case Profile_Character::Prate_Baby:
        return "Prate_Baby";
    case Profile_Character::King:
        return "King";
    case Profile_Character::Moneky:
        return "Moneky";
    case Profile_Character::Princess:
        return "Princess";
    case Profile_Character::Pirate_Dad:
        return "Pirate_Dad";
    case Profile_Character::None:
        return "None";
    }
    // A value without an enumerator, such as 7, becomes "7", so two different unknown slots never
    // share a name.
    return std::to_string(static_cast<int>(value));
}

LanguageCode LanguageCodeOrEnglish(int code)
{
    // Compared as plain numbers: 14 gives French, 34 Spanish, and 10 or 0 both end in English.
    switch (code)
    {
    case static_cast<int>(LanguageCode::French):
        return LanguageCode::French;
    case static_cast<int>(LanguageCode::Spanish):
        return LanguageCode::Spanish;
    default:
        return LanguageCode::English;
    }
}

std::optional<LanguageType> LanguageTypeFromName(std::string_view name)
{
    // The match is exact, including case: "Espanol" is found, while "Spanish" or "english" gives
    // nothing.
    for (LanguageType type : { LanguageType::English, LanguageType::Espanol, LanguageType::French })
    {
        if (NameOf(type) == name)
        {
            return type;
        }
    }
    return std::nullopt;
}
