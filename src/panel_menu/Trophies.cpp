/*
 * Works out which trophies a profile has won in one language from the finished state of its themes
 * and lessons. Acquired looks up three themes by key, then compares the count from FinishedLessons
 * with the lesson total. Nothing is stored, so each call reflects the progress data as it stands.
 */
#include "panel_menu/Trophies.h"

#include "panel_menu/Profil.h"

namespace Trophies {

namespace {

bool ThemeFinished(const ThemeMap& themes, const char* key)
{
    // An unknown key counts as an unfinished theme.
    const ThemeData* theme = themes.Find(key);
    return theme != nullptr && theme->IsFinished();
}

} // namespace

int FinishedLessons(const Profil& profil, LanguageCode language)
{
    const std::shared_ptr<ThemeMap>& themes = profil.ThemeDatasFor(language);
    int finished = 0;
    if (!themes)
    {
        return 0;
    }
    for (const auto& [key, theme] : themes->Entries())
    {
        for (const auto& lesson : theme->Lessons())
        {
            // A lesson without exercises is left out even if it reports itself finished.
            finished += lesson->IsFinished() && !lesson->Exercices().empty() ? 1 : 0;
        }
    }
    return finished;
}

std::array<bool, Count> Acquired(const Profil& profil, LanguageCode language)
{
    std::array<bool, Count> acquired {};
    const std::shared_ptr<ThemeMap>& themes = profil.ThemeDatasFor(language);
    if (!themes)
    {
        return acquired;
    }
    acquired[PirateTheme] = ThemeFinished(*themes, "Pirate");
    acquired[KingdomTheme] = ThemeFinished(*themes, "Kingdom");
    acquired[AnimalTheme] = ThemeFinished(*themes, "Animals");
    int lessons = 0;
    for (const auto& [key, theme] : themes->Entries())
    {
        lessons += static_cast<int>(theme->Lessons().size());
    }
    const int finished = FinishedLessons(profil, language);
    acquired[FirstLesson] = finished >= 1;
    acquired[TenthLesson] = finished >= kTenLessons;
    // Without the check for zero, an empty theme map would win this trophy, since 0 finished
    // equals 0 lessons.
    acquired[AllLessons] = lessons > 0 && finished == lessons;
    return acquired;
}

} // namespace Trophies
