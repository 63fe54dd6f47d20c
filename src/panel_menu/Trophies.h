#pragma once

#include "core/Types.h"

#include <array>

class Profil;

// The six trophies of the profile panel, by the order their texts and pictures use. A theme
// trophy is a finished theme (the profile's trophy count); the lesson trophies count finished
// lessons over all themes. All in one learning language.
namespace Trophies {

enum Order
{
    PirateTheme = 0,
    KingdomTheme = 1,
    AnimalTheme = 2,
    FirstLesson = 3,
    TenthLesson = 4,
    AllLessons = 5,
    Count = 6,
};

inline constexpr int kTenLessons = 10;

// Lessons whose every exercise is finished.
int FinishedLessons(const Profil& profil, LanguageCode language);
// Per order: won or not. A language without progress wins nothing.
std::array<bool, Count> Acquired(const Profil& profil, LanguageCode language);

} // namespace Trophies
