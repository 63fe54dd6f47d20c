#pragma once

#include "platform/runtime/Result.h"

#include <string>
#include <string_view>
#include <vector>

// The final-exercise shortcut table: a final exercise has no folder of its own, its pages are taken
// from the numbered exercise folders of the same lesson. The JSON keys are the field names.

// One page of a final exercise.
struct dataLine
{
    // The exercise folder directly under the lesson folder that holds the page ("0" to "3").
    std::string Lesson;
    // The page's file name in that folder ("07").
    std::string Page;
};

struct Animals
{
    std::vector<dataLine> Actions;
    std::vector<dataLine> Emotions;
    std::vector<dataLine> PirateAnimals;
};

struct Pirate
{
    std::vector<dataLine> Family;
    std::vector<dataLine> Crew;
    std::vector<dataLine> Jobs;
    std::vector<dataLine> Environment;
};

struct Kingdom
{
    std::vector<dataLine> Family;
    std::vector<dataLine> Staff;
    std::vector<dataLine> Jobs;
    std::vector<dataLine> Music;
};

struct EndindLessonFormat
{
    ::Animals Animals;
    ::Pirate Pirate;
    ::Kingdom Kingdom;

    // Reads the whole table. Every one of the three theme objects and eleven lists must be there,
    // each entry an object with the strings "Lesson" and "Page"; otherwise the error names the first
    // member that is not (a table read in part would load some final exercises and silently not
    // others). Members of other names are ignored.
    static engine::Result<EndindLessonFormat> FromJson(std::string_view text);

    // The list of a theme and lesson name pair, matched exactly ("Animals" and "Pirate Animals",
    // "Kingdom" and "Staff", ...); null for any other pair.
    const std::vector<dataLine>* ListFor(std::string_view themeName, std::string_view lessonName) const;
};
