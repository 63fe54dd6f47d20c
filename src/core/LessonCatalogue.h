#pragma once

#include "core/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One chapter of a theme, as the menus, the content loader and the lesson maps know it.
struct ChapterInfo
{
    Theme theme { Theme::Pirate };
    // 1-based, the middle digit of a lesson code.
    int chapterDigit { 1 };
    // 0-based chapter panel of the menu: chapterDigit - 1.
    int panelIndex { 0 };
    // Text id of the chapter's full name.
    std::string_view fullNameId;
    // Folder under the theme's folder that holds the chapter's audio and pictures.
    std::string_view contentFolder;
    // Lesson-map lock list; its tick list is the same name with "_Validate" for "_Masks".
    std::string_view masksList;
    // Member of the final-exercise shortcut table: the theme record, then its chapter list.
    std::string_view shortcutTheme;
    std::string_view shortcutMember;

    std::string ValidateList() const;
};

// Three decimal digits: theme (1 Pirate, 2 Kingdom, 3 Animal), chapter (from 1), lesson (from 0).
class LessonCode
{
public:
    explicit LessonCode(int code) : m_code(code) {}
    // Only codes of the catalogue: 110-144, 210-244, 310-334, lesson digits 0 to 4.
    static std::optional<LessonCode> FromCatalogue(int code);

    int Code() const { return m_code; }
    int ThemeDigit() const { return m_code / 100; }
    int ChapterDigit() const { return m_code / 10 - (m_code / 100) * 10; }
    int LessonDigit() const { return m_code % 10; }
    // The theme digit minus 1; meaningful for catalogue codes only.
    Theme GetTheme() const { return static_cast<Theme>(ThemeDigit() - 1); }
    std::string Digits() const { return std::to_string(m_code); }
    // "AR" followed by the three digits.
    std::string ARSceneName() const { return "AR" + Digits(); }
    std::string VRSceneName() const { return "VR" + Digits(); }
    // The panel menu loads a lesson by its bare code.
    std::string PanelSceneName() const { return Digits(); }
    const ChapterInfo* Chapter() const;

private:
    int m_code;
};

namespace LessonCatalogue {

inline constexpr int kLessonsPerChapter = 5;

// Every chapter, by theme and then chapter digit.
const std::vector<ChapterInfo>& Chapters();
// Null when the theme has no chapter at this panel index.
const ChapterInfo* FindChapter(Theme theme, int panelIndex);
int ChapterCount(Theme theme);
// The 55 lesson codes, in order.
std::vector<LessonCode> AllCodes();
// The theme a lesson scene's name gives at its third character: '3' Animal, '2' Kingdom, anything
// else Pirate.
Theme ThemeFromSceneDigit(char digit);

} // namespace LessonCatalogue

namespace SceneNames {
inline constexpr std::string_view kLogin = "02-Login";
inline constexpr std::string_view kMain = "03-Main";
inline constexpr std::string_view kPanelMenu = "MainMenuScene";
} // namespace SceneNames
