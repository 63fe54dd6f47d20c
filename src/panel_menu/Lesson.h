#pragma once

#include "panel_menu/Exercice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Json;
}

// Exercises are shared objects: a lesson map button and the profile hold the same one, so a run
// recorded through either is seen by both, and the content loader finds an exercise's position
// by identity.
using ExerciceList = std::vector<std::shared_ptr<Exercice>>;

// One lesson (a chapter of the lesson map): its name and its exercises in button order.
class Lesson
{
public:
    // No name, no exercise list, MaxStar 0.
    Lesson() = default;
    // Keeps `exercices` itself (no copy): the caller and the lesson share it.
    Lesson(std::string name, std::shared_ptr<ExerciceList> exercices);
    // From an object with "Name" and "Exercices" (an array of exercise objects); throws
    // engine::JsonError when either is missing or malformed.
    explicit Lesson(const engine::Json& lessonDatas);

    const std::string& Name() const { return _name; }
    // Empty when the lesson was made without a list.
    const ExerciceList& Exercices() const;
    // Stars earned, summed on every read.
    int32_t StarCount() const;
    // Every exercise finished (true for none); once true it stays true.
    bool IsFinished() const;

    // {"Exercices" : [...],"Name" : "Family"}
    std::string ToJson() const;
    void AppendJson(std::string& out) const;

    // Three stars per exercise, fixed when the lesson is built.
    int32_t MaxStar { 0 };

private:
    std::string _name;
    std::shared_ptr<ExerciceList> _exercices;
    mutable bool _isFinished { false };
};

using LessonList = std::vector<std::shared_ptr<Lesson>>;
