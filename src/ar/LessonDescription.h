#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one AR lesson scene is built from: authored content, one text per lesson code under the
// resource store's "Lessons/" (tools/booklib/lessons.py holds the rules the content checker
// enforces on them).
struct LessonQuiz
{
    enum class Kind
    {
        Choice, // QuizzPage: two subject pictures, one of them right
        YesNo,  // RightWrongEvent: does this picture fit the page?
    };
    Kind kind { Kind::Choice };
    // Choice: the two answers, by subject name, in button order before shuffling.
    std::vector<std::string> answers;
    // Choice: the right answer's subject; yes/no: the picture asked about.
    std::string right;
    std::string picture;
    // Yes/no: true when "yes" ("Button0") is right.
    bool yesIsRight { false };
};

struct LessonPage
{
    std::string target;   // "0" to "11"
    std::string detector; // one of the six detector kinds
    int audio { 0 };      // play-list index: page index + 2
    std::string subject;  // what stands on the page
    std::string animation;
    std::optional<LessonQuiz> quiz;
};

struct LessonCharacter
{
    std::string script; // "PirateDadCtrl" or "ParrotAnimationSelector"
    std::vector<std::string> flags;
};

struct LessonDescription
{
    std::string code;
    std::string theme;
    std::string chapter;
    std::string exercise;
    // The target whose quiz the tutorial points at; empty: no tutorial.
    std::string tutorialPage;
    std::vector<LessonCharacter> characters;
    std::vector<LessonPage> pages;

    // Reads a description; on a fault, empty with `error` naming it.
    static std::optional<LessonDescription> Parse(std::string_view text, std::string& error);
    // The resource path of a lesson code's description ("Lessons/110").
    static std::string ResourcePath(std::string_view code);
    // The resource path of a subject's picture ("Book/Subjects/father").
    static std::string SubjectPicture(std::string_view subject);
};
