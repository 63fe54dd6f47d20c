#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

#include <vector>

// The locks and ticks of the lesson maps. For each chapter, one lock mask and one tick per lesson
// in lesson order: a mask shown means the lesson is locked, a tick shown that it is completed.
// Locks are only ever opened while the scene lives; the layout's locked maps return with the scene.
class UnlockManager : public engine::Component
{
public:
    using Marks = std::vector<engine::Ref<engine::Object>>;

    // The selected profile's progress on each theme's map.
    void PirateSelectChapterAndLesson();
    void KingdomSelectChapterAndLesson();
    void AnimalsSelectChapterAndLesson();
    // The three above.
    void ApplySelectedProfile();
    // Shows the ticks 0 .. number - 2 and hides the masks 0 .. number - 1, skipping positions
    // beyond a list's end. Never locks a lesson or removes a tick.
    static void UnlockLessons(const Marks& masks, const Marks& validate, int number);

    Marks m_Pirate_Family_Masks, m_Pirate_Family_Validate;
    Marks m_Pirate_Crew1_Masks, m_Pirate_Crew1_Validate;
    Marks m_Pirate_Crew2_Masks, m_Pirate_Crew2_Validate;
    Marks m_Pirate_Environment_Masks, m_Pirate_Environment_Validate;
    Marks m_Kingdom_Family_Masks, m_Kingdom_Family_Validate;
    Marks m_Kingdom_Personnal_Masks, m_Kingdom_Personnal_Validate;
    Marks m_Kingdom_Jobs_Masks, m_Kingdom_Jobs_Validate;
    Marks m_Kingdom_Music_Masks, m_Kingdom_Music_Validate;
    Marks m_Animals_Animals1_Masks, m_Animals_Animals1_Validate;
    Marks m_Animals_Animals2_Masks, m_Animals_Animals2_Validate;
    Marks m_Animals_PirateAnimals_Masks, m_Animals_PirateAnimals_Validate;

    // The lists of a chapter by its place in the catalogue's chapter order (theme, then chapter);
    // null past the eleventh.
    Marks* MasksOf(int chapterIndex);
    Marks* ValidateOf(int chapterIndex);
};
