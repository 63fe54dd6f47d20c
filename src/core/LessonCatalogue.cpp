/*
 * Holds the fixed table of chapters and translates between its rows and three-digit lesson codes.
 * AllCodes builds the codes from the table, while LessonCode::Chapter takes a code apart and finds
 * its row through FindChapter; FromCatalogue uses that to accept only codes that have a row. Both
 * directions rely on the numeric order of Theme, whose values are the theme digits minus 1.
 */
#include "core/LessonCatalogue.h"

std::string ChapterInfo::ValidateList() const
{
    std::string name(masksList);
    size_t at = name.rfind("_Masks");
    // The 6 is the length of "_Masks": "m_Pirate_Crew1_Masks" becomes "m_Pirate_Crew1_Validate". A
    // name without that part comes back unchanged.
    return at == std::string::npos ? name : name.replace(at, 6, "_Validate");
}

namespace LessonCatalogue {

const std::vector<ChapterInfo>& Chapters()
{
    // The third Pirate chapter is shown as "Pirate Crew 2" but its content lies in "Jobs".
    static const std::vector<ChapterInfo> chapters {
        { Theme::Pirate, 1, 0, "Pirate Family", "Family", "m_Pirate_Family_Masks", "Pirate", "Family" },
        { Theme::Pirate, 2, 1, "Pirate Crew 1", "Crew", "m_Pirate_Crew1_Masks", "Pirate", "Crew" },
        { Theme::Pirate, 3, 2, "Pirate Crew 2", "Jobs", "m_Pirate_Crew2_Masks", "Pirate", "Jobs" },
        { Theme::Pirate, 4, 3, "Environment", "Environment", "m_Pirate_Environment_Masks", "Pirate",
          "Environment" },
        { Theme::Kingdom, 1, 0, "Kingdom Family", "Family", "m_Kingdom_Family_Masks", "Kingdom", "Family" },
        { Theme::Kingdom, 2, 1, "Staff", "Staff", "m_Kingdom_Personnal_Masks", "Kingdom", "Staff" },
        { Theme::Kingdom, 3, 2, "Jobs", "Jobs", "m_Kingdom_Jobs_Masks", "Kingdom", "Jobs" },
        { Theme::Kingdom, 4, 3, "Music", "Music", "m_Kingdom_Music_Masks", "Kingdom", "Music" },
        { Theme::Animal, 1, 0, "Animals 1", "Emotions", "m_Animals_Animals1_Masks", "Animals", "Emotions" },
        { Theme::Animal, 2, 1, "Animals 2", "Actions", "m_Animals_Animals2_Masks", "Animals", "Actions" },
        { Theme::Animal, 3, 2, "Pirate Animals", "Pirate Animals", "m_Animals_PirateAnimals_Masks", "Animals",
          "PirateAnimals" },
    };
    return chapters;
}

// The result points into the static table, so it stays valid between calls and the caller must not
// delete it.
const ChapterInfo* FindChapter(Theme theme, int panelIndex)
{
    for (const auto& chapter : Chapters())
    {
        if (chapter.theme == theme && chapter.panelIndex == panelIndex)
        {
            return &chapter;
        }
    }
    return nullptr;
}

// Counts table rows, so the answer follows the table: four each for Pirate and Kingdom, three for
// Animal.
int ChapterCount(Theme theme)
{
    int count = 0;
    for (const auto& chapter : Chapters())
    {
        count += chapter.theme == theme ? 1 : 0;
    }
    return count;
}

std::vector<LessonCode> AllCodes()
{
    std::vector<LessonCode> codes;
    for (const auto& chapter : Chapters())
    {
        int themeDigit = static_cast<int>(chapter.theme) + 1;
        for (int lesson = 0; lesson < kLessonsPerChapter; ++lesson)
        {
            // For example, Kingdom chapter 3, lesson 4 gives 2 * 100 + 3 * 10 + 4 = 234. The codes
            // come out in ascending order only because the table is sorted by theme and chapter.
            codes.emplace_back(themeDigit * 100 + chapter.chapterDigit * 10 + lesson);
        }
    }
    return codes;
}

Theme ThemeFromSceneDigit(char digit)
{
    switch (digit)
    {
    case '3':
        return Theme::Animal;
    case '2':
        return Theme::Kingdom;
    default:
        return Theme::Pirate;
    }
}

} // namespace LessonCatalogue

std::optional<LessonCode> LessonCode::FromCatalogue(int code)
{
    LessonCode candidate(code);
    // Each test refuses something different: 99 is too short, 115 has lesson digit 5 where 4 is
    // the last, and 340 asks for a fourth Animal chapter that has no row.
    if (code < 100 || code > 999 || candidate.LessonDigit() >= LessonCatalogue::kLessonsPerChapter ||
        candidate.Chapter() == nullptr)
    {
        return std::nullopt;
    }
    return candidate;
}

const ChapterInfo* LessonCode::Chapter() const
{
    int themeDigit = ThemeDigit();
    // The constructor takes any number, so the theme digit is checked before the cast; otherwise
    // it could yield a Theme value that does not exist.
    if (themeDigit < 1 || themeDigit > 3)
    {
        return nullptr;
    }
    // Both digits count from 1 and the table's indexes from 0: code 231 looks for theme value 1
    // and panel 2, the Kingdom "Jobs" chapter.
    return LessonCatalogue::FindChapter(static_cast<Theme>(themeDigit - 1), ChapterDigit() - 1);
}
