#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One step of a VR lesson; step i speaks the exercise's page i + 1 and shows its word picture.
struct VRLessonStep
{
    enum class Kind
    {
        LearningChar, // the subject names itself
        SelectCtrl,   // pick `right` among `answers`
        WrongRight,   // does `picture` fit the subject? answered yes or no
    };
    Kind kind { Kind::LearningChar };
    std::string subject;
    std::vector<std::string> answers;
    std::string right;
    std::string picture;
    bool yesIsRight { false };
};

// What one VR lesson scene is built from: authored content beside the AR descriptions, one text
// per lesson code ("Lessons/VR110"); tools/booklib/lessons.py holds the rules the content checker
// enforces on it.
struct VRLessonDescription
{
    std::string code;
    std::string theme;
    std::string chapter;
    std::string exercise;
    // Where the child stands: "deck", "hall" or "clearing".
    std::string setting;
    std::vector<VRLessonStep> steps;

    // Reads a description; on a fault, empty with `error` naming it.
    static std::optional<VRLessonDescription> Parse(std::string_view text, std::string& error);
    // The resource path of a lesson code's description ("Lessons/VR110").
    static std::string ResourcePath(std::string_view code);
};
