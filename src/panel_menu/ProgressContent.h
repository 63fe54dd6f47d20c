#pragma once

#include "panel_menu/ThemeData.h"
#include "platform/runtime/Routine.h"

#include <memory>

// The lesson content loader driven by the panel menu's progress records: an exercise is found in
// its lesson by identity, and its position names its content folder.
//
//   StartRoutine(ProgressContent::LoadExercices(theme, lesson, lesson->Exercices()[2]));
namespace ProgressContent {

// The exercise's pages into the current lists (the shortcut-table pages for a lesson's last
// exercise). An exercise that is not in the lesson logs an error and loads nothing.
engine::Routine<> LoadExercices(std::shared_ptr<const ThemeData> selectedTheme,
                                std::shared_ptr<const Lesson> selectedLesson,
                                std::shared_ptr<const Exercice> selectedExercice);
// The following numbered folder into the next lists, for SwitchToNextLesson.
engine::Routine<> LoadNextExercices(std::shared_ptr<const ThemeData> selectedTheme,
                                    std::shared_ptr<const Lesson> selectedLesson,
                                    std::shared_ptr<const Exercice> selectedExercice);

// The exercise's position in the lesson, by identity; -1 when the lesson does not hold it.
int PositionIn(const Lesson& lesson, const Exercice* exercice);

} // namespace ProgressContent
