#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>

// A child profile of the classic menu. Progress: a chapter value is the 1-based chapter reached;
// a lesson value is the 1-based count of lessons unlocked in that chapter; one above the theme's
// last chapter means the theme is complete.
class Profile
{
public:
    // Mermaid, picture 0, no name, not added, every chapter and lesson 1.
    Profile() = default;
    Profile(Profile_Character profileChar, int32_t sprite, std::string name, bool added,
            int32_t pirateChapter, int32_t pirateLesson, int32_t kingdomChapter, int32_t kingdomLesson,
            int32_t animalChapter, int32_t animalLesson)
        : profile_char(profileChar), spriteIdx(sprite), profile_name(std::move(name)), isAdded(added),
          pirate_chapter(pirateChapter), pirate_lesson(pirateLesson), kingdom_chapter(kingdomChapter),
          kingdom_lesson(kingdomLesson), animal_chapter(animalChapter), animal_lesson(animalLesson)
    {}

    bool operator==(const Profile&) const = default;
    // A lesson finished in some theme: every theme still at its first chapter's first lesson means
    // the child has not played through anything yet (a profile made a moment ago).
    bool HasProgress() const
    {
        return pirate_chapter > 1 || pirate_lesson > 1 || kingdom_chapter > 1 || kingdom_lesson > 1 ||
               animal_chapter > 1 || animal_lesson > 1;
    }

    Profile_Character profile_char { Profile_Character::Mermaid };
    int32_t spriteIdx { 0 };
    std::string profile_name;
    bool isAdded { false };
    int32_t pirate_chapter { 1 };
    int32_t pirate_lesson { 1 };
    int32_t kingdom_chapter { 1 };
    int32_t kingdom_lesson { 1 };
    int32_t animal_chapter { 1 };
    int32_t animal_lesson { 1 };
};
