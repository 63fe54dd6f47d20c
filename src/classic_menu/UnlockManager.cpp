/*
 * Turns the selected profile's chapter and lesson numbers into opened locks and ticks on the maps
 * of three themes. Each theme method lists its chapters in order and gives them to ApplyTheme,
 * which calls UnlockLessons for each chapter reached. Stored values count from 1, list positions
 * from 0. Marks only move towards more progress, so applying a less advanced profile afterwards
 * does not bring locks back.
 */
#include "classic_menu/UnlockManager.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"

#include <array>
#include <span>

namespace {

// Pairs the two lists of one chapter. It points into the component's own members and owns nothing.
struct ChapterMarks
{
    UnlockManager::Marks* masks;
    UnlockManager::Marks* validate;
};

// Ignores an index past the end and an unset reference, so the mask and tick lists may differ in
// length.
void Show(const UnlockManager::Marks& list, size_t index, bool shown)
{
    if (index < list.size())
    {
        if (engine::Object* object = list[index].Get())
        {
            object->SetActive(shown);
        }
    }
}

// A theme's chapters from a chapter value: the chapters before it in full, its own with the
// lesson value; one past the last chapter means every chapter in full; anything else, nothing.
void ApplyTheme(std::span<const ChapterMarks> chapters, int chapter, int lesson)
{
    const int count = static_cast<int>(chapters.size());
    // With four chapters the accepted values are 1 to 5; 0 or 6 leaves the map as it is.
    if (chapter < 1 || chapter > count + 1)
    {
        return;
    }
    // Chapter 3 of four handles indices 0 and 1 here and leaves index 2 to the lesson value below.
    // Chapter 5 handles all four here and skips the step below.
    for (int i = 0; i < chapter - 1 && i < count; ++i)
    {
        const ChapterMarks& marks = chapters[static_cast<size_t>(i)];
        // The number of masks serves as the lesson value, which hides every mask of the chapter.
        UnlockManager::UnlockLessons(*marks.masks, *marks.validate, static_cast<int>(marks.masks->size()));
    }
    if (chapter <= count)
    {
        const ChapterMarks& marks = chapters[static_cast<size_t>(chapter - 1)];
        UnlockManager::UnlockLessons(*marks.masks, *marks.validate, lesson);
    }
}

} // namespace

// Number 3 shows ticks 0 and 1 and hides masks 0, 1 and 2: two lessons are done and the third is
// open. Number 1 opens the first lesson without a tick, and 0 or less changes nothing.
void UnlockManager::UnlockLessons(const Marks& masks, const Marks& validate, int number)
{
    for (int i = 0; i < number - 1; ++i)
    {
        Show(validate, static_cast<size_t>(i), true);
    }
    for (int i = 0; i < number; ++i)
    {
        Show(masks, static_cast<size_t>(i), false);
    }
}

void UnlockManager::PirateSelectChapterAndLesson()
{
    const Profile& profile = GB::G_SelectedProfile;
    engine::Log::Info(std::to_string(profile.pirate_lesson));
    // The order of the entries is the chapter numbering: the first is chapter 1. Moving one would
    // open the wrong chapter for stored progress.
    const std::array chapters { ChapterMarks { &m_Pirate_Family_Masks, &m_Pirate_Family_Validate },
                                ChapterMarks { &m_Pirate_Crew1_Masks, &m_Pirate_Crew1_Validate },
                                ChapterMarks { &m_Pirate_Crew2_Masks, &m_Pirate_Crew2_Validate },
                                ChapterMarks { &m_Pirate_Environment_Masks,
                                               &m_Pirate_Environment_Validate } };
    ApplyTheme(chapters, profile.pirate_chapter, profile.pirate_lesson);
}

void UnlockManager::KingdomSelectChapterAndLesson()
{
    const Profile& profile = GB::G_SelectedProfile;
    const std::array chapters { ChapterMarks { &m_Kingdom_Family_Masks, &m_Kingdom_Family_Validate },
                                ChapterMarks { &m_Kingdom_Personnal_Masks, &m_Kingdom_Personnal_Validate },
                                ChapterMarks { &m_Kingdom_Jobs_Masks, &m_Kingdom_Jobs_Validate },
                                ChapterMarks { &m_Kingdom_Music_Masks, &m_Kingdom_Music_Validate } };
    ApplyTheme(chapters, profile.kingdom_chapter, profile.kingdom_lesson);
}

void UnlockManager::AnimalsSelectChapterAndLesson()
{
    const Profile& profile = GB::G_SelectedProfile;
    // Only three chapters here, so a chapter value of 4 already means the whole theme, where the
    // other two themes need 5.
    const std::array chapters { ChapterMarks { &m_Animals_Animals1_Masks, &m_Animals_Animals1_Validate },
                                ChapterMarks { &m_Animals_Animals2_Masks, &m_Animals_Animals2_Validate },
                                ChapterMarks { &m_Animals_PirateAnimals_Masks,
                                               &m_Animals_PirateAnimals_Validate } };
    ApplyTheme(chapters, profile.animal_chapter, profile.animal_lesson);
}

void UnlockManager::ApplySelectedProfile()
{
    // The three calls read separate profile fields and touch separate lists, so their order does
    // not matter.
    PirateSelectChapterAndLesson();
    KingdomSelectChapterAndLesson();
    AnimalsSelectChapterAndLesson();
}

// Indices 0 to 3 are the pirate chapters, 4 to 7 the kingdom ones and 8 to 10 the animal ones; 5,
// for example, gives m_Kingdom_Personnal_Masks. The result points to a member, so it is valid only
// as long as this component. A new chapter needs an entry here and a higher bound in the return
// line.
UnlockManager::Marks* UnlockManager::MasksOf(int chapterIndex)
{
    Marks* lists[] = { &m_Pirate_Family_Masks,      &m_Pirate_Crew1_Masks,         &m_Pirate_Crew2_Masks,
                       &m_Pirate_Environment_Masks, &m_Kingdom_Family_Masks,       &m_Kingdom_Personnal_Masks,
                       &m_Kingdom_Jobs_Masks,       &m_Kingdom_Music_Masks,        &m_Animals_Animals1_Masks,
                       &m_Animals_Animals2_Masks,   &m_Animals_PirateAnimals_Masks };
    return chapterIndex >= 0 && chapterIndex < 11 ? lists[chapterIndex] : nullptr;
}

// Must keep the same order as MasksOf, so that one index yields the masks and ticks of the same
// chapter.
UnlockManager::Marks* UnlockManager::ValidateOf(int chapterIndex)
{
    Marks* lists[] = { &m_Pirate_Family_Validate,        &m_Pirate_Crew1_Validate,
                       &m_Pirate_Crew2_Validate,         &m_Pirate_Environment_Validate,
                       &m_Kingdom_Family_Validate,       &m_Kingdom_Personnal_Validate,
                       &m_Kingdom_Jobs_Validate,         &m_Kingdom_Music_Validate,
                       &m_Animals_Animals1_Validate,     &m_Animals_Animals2_Validate,
                       &m_Animals_PirateAnimals_Validate };
    return chapterIndex >= 0 && chapterIndex < 11 ? lists[chapterIndex] : nullptr;
}
