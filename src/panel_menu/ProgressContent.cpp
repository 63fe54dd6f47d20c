/*
 * Finds an exercise's place in its lesson and hands that number, with the theme and lesson names,
 * to the content loader singleton. Both routines follow the same path: PositionIn searches, Holds
 * rejects and logs a miss, and only then is the loader awaited.
 */
#include "panel_menu/ProgressContent.h"

#include "content/LessonLanguageManager.h"
#include "platform/runtime/Log.h"

namespace ProgressContent {

namespace {

bool Holds(const ThemeData& theme, const Lesson& lesson, int position, const char* caller)
{
    if (position >= 0)
    {
        return true;
    }
    engine::Log::Error(std::string(caller) + ": the exercise is not one of " + theme.Name() + "/" +
                       lesson.Name());
    return false;
}

} // namespace

// Compares addresses, not contents, so an equal copy of an exercise is not found. The third entry
// gives 2.
int PositionIn(const Lesson& lesson, const Exercice* exercice)
{
    const ExerciceList& exercices = lesson.Exercices();
    for (size_t k = 0; k < exercices.size(); ++k)
    {
        if (exercices[k].get() == exercice)
        {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The shared pointers are taken by value so that the records stay alive while the routine is
// suspended. Theme and lesson must not be null.
engine::Routine<> LoadExercices(std::shared_ptr<const ThemeData> selectedTheme,
                                std::shared_ptr<const Lesson> selectedLesson,
                                std::shared_ptr<const Exercice> selectedExercice)
{
    const int position = PositionIn(*selectedLesson, selectedExercice.get());
    if (Holds(*selectedTheme, *selectedLesson, position, "LoadExercices"))
    {
        // The lesson's size goes along with the position: the last of five exercises is sent as 4
        // of 5.
        co_await LessonLanguageManager::INSTANCE().LoadExercicesAt(
            selectedTheme->Name(), selectedLesson->Name(), position,
            static_cast<int>(selectedLesson->Exercices().size()));
    }
}

engine::Routine<> LoadNextExercices(std::shared_ptr<const ThemeData> selectedTheme,
                                    std::shared_ptr<const Lesson> selectedLesson,
                                    std::shared_ptr<const Exercice> selectedExercice)
{
    const int position = PositionIn(*selectedLesson, selectedExercice.get());
    if (Holds(*selectedTheme, *selectedLesson, position, "LoadNextExercices"))
    {
        // Passes the selected exercise's own position, without adding one.
        co_await LessonLanguageManager::INSTANCE().LoadNextExercicesAt(selectedTheme->Name(),
                                                                       selectedLesson->Name(), position);
    }
}

} // namespace ProgressContent
