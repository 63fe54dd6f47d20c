#pragma once

#include <string>
#include <string_view>

// The panel road's scenes: the menu, the three lesson maps, and the exercise scenes named by
// their bare three-digit code (theme 1 Pirate, 2 Kingdom, 3 Animal; chapter from 1; exercise
// from 0).
namespace PanelSceneNames {

inline constexpr std::string_view kMenu = "MainMenuScene";
inline constexpr std::string_view kPirateMap = "PirateMap";
inline constexpr std::string_view kKingdomMap = "KingdomMap";
inline constexpr std::string_view kAnimalMap = "AnimalMap";

// The map of a theme digit; empty for any other digit.
std::string_view MapOf(int themeDigit);
// The theme's key in a profile ("Pirate", "Kingdom", "Animals"); empty for any other digit.
std::string_view ThemeKeyOf(int themeDigit);

struct ExerciseCode
{
    int theme { 0 };
    int chapter { 0 };
    int exercise { 0 };
};
// Three digits, theme 1 to 3 and chapter from 1; false for anything else.
bool ParseExerciseCode(std::string_view name, ExerciseCode& code);

} // namespace PanelSceneNames
