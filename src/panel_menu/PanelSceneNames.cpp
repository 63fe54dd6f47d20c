/*
 * Splits a scene's three-digit code into theme, chapter and exercise, and maps a theme digit to
 * its map scene and its profile key.
 */
#include "panel_menu/PanelSceneNames.h"

namespace PanelSceneNames {

std::string_view MapOf(int themeDigit)
{
    switch (themeDigit)
    {
    case 1:
        return kPirateMap;
    case 2:
        return kKingdomMap;
    case 3:
        return kAnimalMap;
    default:
        return {};
    }
}

std::string_view ThemeKeyOf(int themeDigit)
{
    switch (themeDigit)
    {
    case 1:
        return "Pirate";
    case 2:
        return "Kingdom";
    case 3:
        return "Animals";
    default:
        return {};
    }
}

bool ParseExerciseCode(std::string_view name, ExerciseCode& code)
{
    if (name.size() != 3)
    {
        return false;
    }
    for (char c : name)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
    }
    // The code is filled before the range check, so "405" leaves theme 4 in it and still returns
    // false; "120" gives theme 1, chapter 2, exercise 0.
    code = { name[0] - '0', name[1] - '0', name[2] - '0' };
    return code.theme >= 1 && code.theme <= 3 && code.chapter >= 1;
}

} // namespace PanelSceneNames
