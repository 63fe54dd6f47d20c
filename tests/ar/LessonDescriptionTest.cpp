/*
 * Checks the lesson description parser against the lesson files of the source tree and against
 * short faulty texts. Each text goes through Parse, which gives either a lesson or an empty result
 * with an error. The counts and answers expected here are those of the authored files, so a change
 * to that content can fail these tests with the parser untouched.
 */
#include "ar/LessonDescription.h"

#include "core/LessonCatalogue.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string ReadAuthored(const std::string& code)
{
    // A file that cannot be opened gives an empty text and no exception, so the caller can learn
    // of it only through Parse.
    std::ifstream in(std::filesystem::path(SG_SOURCE_DIR) / "content" / "lessons" / (code + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LessonDescriptionTest, EveryLessonOfTheCatalogueReadsWithTwelvePages)
{
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        std::string error;
        auto lesson = LessonDescription::Parse(ReadAuthored(code.Digits()), error);
        ASSERT_TRUE(lesson) << code.Digits() << ": " << error;
        EXPECT_EQ(lesson->code, code.Digits());
        ASSERT_EQ(lesson->pages.size(), 12u) << code.Digits();
        EXPECT_EQ(lesson->pages.back().target, "11");
        // Entry 3 carries audio 5, two above its position, the same step that the detectors use
        // for a question's index.
        EXPECT_EQ(lesson->pages[3].audio, 5);
    }
}

TEST(LessonDescriptionTest, QuizzesKeepTheirAnswers)
{
    std::string error;
    auto lesson = LessonDescription::Parse(ReadAuthored("112"), error);
    ASSERT_TRUE(lesson) << error;
    EXPECT_EQ(lesson->pages[0].detector, "EModelDetector");
    EXPECT_FALSE(lesson->pages[0].quiz);
    const LessonPage& yesNo = lesson->pages[3];
    ASSERT_TRUE(yesNo.quiz);
    EXPECT_EQ(yesNo.quiz->kind, LessonQuiz::Kind::YesNo);
    EXPECT_EQ(yesNo.quiz->picture, "aunt");
    EXPECT_FALSE(yesNo.quiz->yesIsRight);
    const LessonPage& last = lesson->pages[11];
    ASSERT_TRUE(last.quiz);
    EXPECT_EQ(last.quiz->kind, LessonQuiz::Kind::Choice);
    EXPECT_EQ(last.quiz->answers, (std::vector<std::string> { "baby", "daughter" }));
    EXPECT_EQ(last.quiz->right, "daughter");
    ASSERT_EQ(lesson->characters.size(), 2u);
    EXPECT_EQ(lesson->characters[1].script, "ParrotAnimationSelector");
}

TEST(LessonDescriptionTest, AFaultyDescriptionNamesWhereItIs)
{
    struct Case
    {
        const char* text;
        const char* names;
    };
    // The first text lacks more than its theme, yet the error has to name that field. In the
    // second the audio is a word where a number belongs. In the third the quiz's "right" is
    // neither yes nor no.
    const std::vector<Case> cases {
        { R"({"code": "110"})", "theme" },
        { R"({"code": "110", "theme": "Pirate", "chapter": "Family", "exercise": "0",
              "pages": [{"target": "0", "detector": "EModelDetector", "audio": "two", "subject": "father"}]})",
          "audio" },
        { R"({"code": "110", "theme": "Pirate", "chapter": "Family", "exercise": "0",
              "pages": [{"target": "0", "detector": "EYN_QuestionDetector", "audio": 2, "subject": "father",
                         "quiz": {"kind": "yes_no", "picture": "mother", "right": "maybe"}}]})",
          "right" },
        { "{\"code\": ", "" },
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(LessonDescription::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
    }
}

} // namespace
