#pragma once

#include "panel_menu/PanelSceneNames.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

// The completion object of the panel menu's exercise scenes: it reads theme, chapter and exercise
// from the scene's bare code ("110"), and at the end of the exercise adds one run to that
// exercise in the current profile (one star more, up to three), stores the profile, and returns
// to the theme's lesson map, which then shows the new star.
class PanelLessonCompletion : public engine::Component
{
public:
    // Records the run at once and returns to the map once the scene's celebration is over (after
    // returnDelaySeconds in a scene without one). Once per scene: a second call does nothing.
    void LessonCompleted();
    // Back to the map without a run.
    void ReturnToMap();

    // Whether the scene's name was a valid code.
    bool HasCode() const { return m_valid; }
    const PanelSceneNames::ExerciseCode& Code() const { return m_code; }

    double returnDelaySeconds { 3 };
    // Whether the scene's labels are named by text ids of the language table and take their
    // texts from it at start. An AR lesson's labels carry their own texts (the lesson's tutorial,
    // the back arrow), which the table would replace by their object names.
    bool fillLabelsFromTable { false };

protected:
    void Awake() override;
    engine::Routine<> ReturnAfterCelebration();
    void Start() override;

private:
    engine::Routine<> FillTexts();

    PanelSceneNames::ExerciseCode m_code;
    bool m_valid { false };
    bool m_completed { false };
};
