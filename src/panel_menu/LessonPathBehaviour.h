#pragma once

#include "panel_menu/MapButtonBehaviour.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <array>
#include <string>
#include <vector>

// What the three lesson maps share. A map shows its theme's lessons (chapters) as rows of five
// exercise buttons: chapter 1 is always open; chapter c opens once chapter c - 1 has more than 9
// stars; inside an open chapter exercise k opens once exercise k - 1 is finished. A closed
// chapter's buttons show a lock and open the locked-chapter panel. The stars are the current
// profile's, in the current learning language.
class LessonPathBehaviour : public engine::Component
{
public:
    static constexpr int kExercicesPerChapter = 5;
    static constexpr int kStarsToOpen = 10;

    struct Chapter
    {
        std::array<engine::Ref<MapButtonBehaviour>, kExercicesPerChapter> buttons;
        // Chapters after the first: "7 / 10", its parent hidden once the chapter is open.
        engine::Ref<engine::Label> lockLabel;
        // Shown as it stands in the locked-chapter panel.
        std::string lockedName;
        engine::Ref<engine::Object> colourButton;
    };

    // Fills and opens the locked-chapter panel: "<name> - <Lesson word> <n>", "<stars> / 10", and
    // only `colourButton` of the colour buttons.
    void OnLockedClick(const std::string& LessonName, int lessonCount, int starCount,
                       const engine::Ref<engine::Object>& colourButton);
    // Back to "MainMenuScene", which reopens the theme panel.
    void OnReturnClick();

    // The theme this map shows; null when there is no current profile (a fresh set is shown).
    const std::shared_ptr<ThemeData>& Theme() const { return m_theme; }

    // --- Laid out by the scene
    engine::Ref<engine::Object> LoadingPanel;
    engine::Ref<engine::Object> Tutorials;
    engine::Ref<engine::Button> PlayButton;
    std::vector<Chapter> chapters;
    engine::Ref<engine::Object> bigInfoPanel;
    engine::Ref<engine::Label> TitlePanelText;
    engine::Ref<engine::Label> StarCountText;
    // Red, green, blue (and orange on the four-chapter maps).
    std::vector<engine::Ref<engine::Object>> colourButtons;

protected:
    // The theme key in the profile ("Pirate", "Kingdom", "Animals") and the code's first digit.
    LessonPathBehaviour(std::string themeKey, int themeDigit);
    void Start() override;

private:
    // The table first when it is missing, then the buttons.
    engine::Routine<> SetUp();
    void PrepareChapters();
    std::string ExerciseCode(size_t chapter, size_t exercise) const;

    std::string m_themeKey;
    int m_themeDigit { 1 };
    std::shared_ptr<ThemeData> m_theme;
};

class PiratePathBehaviour : public LessonPathBehaviour
{
public:
    PiratePathBehaviour() : LessonPathBehaviour("Pirate", 1) {}
};

class KingdomPathBehaviour : public LessonPathBehaviour
{
public:
    KingdomPathBehaviour() : LessonPathBehaviour("Kingdom", 2) {}
};

class AnimalPathBehaviour : public LessonPathBehaviour
{
public:
    AnimalPathBehaviour() : LessonPathBehaviour("Animals", 3) {}
};
