/*
 * Turns the authored JSON text of a lesson into a LessonDescription and builds the resource paths
 * that go with it. Parse walks the document from top to bottom and hands a page's quiz object to
 * ReadQuiz. A JsonError thrown at either level ends up in the one handler in Parse, so a caller
 * gets a whole lesson or none, never a partly filled one. The path functions only join strings and
 * do not check that the resource exists.
 */
#include "ar/LessonDescription.h"

#include "platform/net/Json.h"

namespace {

// Fills only the fields that belong to the quiz's kind; the others keep their defaults. An unknown
// kind throws, which makes Parse reject the whole lesson and not just this page.
LessonQuiz ReadQuiz(const engine::Json& value)
{
    LessonQuiz quiz;
    const std::string kind = value.Member("kind").Text();
    if (kind == "choice")
    {
        quiz.kind = LessonQuiz::Kind::Choice;
        for (const engine::Json& answer : value.Member("answers").Elements())
        {
            quiz.answers.push_back(answer.Text());
        }
        quiz.right = value.Member("right").Text();
    }
    else if (kind == "yes_no")
    {
        quiz.kind = LessonQuiz::Kind::YesNo;
        quiz.picture = value.Member("picture").Text();
        const std::string right = value.Member("right").Text();
        // Tested before the comparison below, which would otherwise read a misspelling such as
        // "Yes" as a plain "no".
        if (right != "yes" && right != "no")
        {
            throw engine::JsonError(value.Member("right").Path() + " must be \"yes\" or \"no\"");
        }
        quiz.yesIsRight = right == "yes";
    }
    else
    {
        throw engine::JsonError(value.Member("kind").Path() + " must be \"choice\" or \"yes_no\"");
    }
    return quiz;
}

} // namespace

std::optional<LessonDescription> LessonDescription::Parse(std::string_view text, std::string& error)
{
    try
    {
        const engine::Json document = engine::Json::Parse(text);
        LessonDescription lesson;
        lesson.code = document.Member("code").Text();
        lesson.theme = document.Member("theme").Text();
        lesson.chapter = document.Member("chapter").Text();
        lesson.exercise = document.Member("exercise").Text();
        // The tutorial, the characters, their flags, a page's animation and its quiz may be left
        // out, so each is asked for with HasMember first.
        if (document.HasMember("tutorial"))
        {
            lesson.tutorialPage = document.Member("tutorial").Member("page").Text();
        }
        if (document.HasMember("characters"))
        {
            for (const engine::Json& entry : document.Member("characters").Elements())
            {
                LessonCharacter character { entry.Member("script").Text(), {} };
                if (entry.HasMember("flags"))
                {
                    for (const engine::Json& flag : entry.Member("flags").Elements())
                    {
                        character.flags.push_back(flag.Text());
                    }
                }
                lesson.characters.push_back(std::move(character));
            }
        }
        for (const engine::Json& entry : document.Member("pages").Elements())
        {
            LessonPage page;
            page.target = entry.Member("target").Text();
            page.detector = entry.Member("detector").Text();
            page.audio = entry.Member("audio").Int();
            page.subject = entry.Member("subject").Text();
            page.animation = entry.HasMember("animation") ? entry.Member("animation").Text() : "";
            if (entry.HasMember("quiz"))
            {
                page.quiz = ReadQuiz(entry.Member("quiz"));
            }
            // Pages are kept in the order of the JSON array.
            lesson.pages.push_back(std::move(page));
        }
        return lesson;
    }
    catch (const engine::JsonError& fault)
    {
        // Written only on failure: after a successful parse the caller's string still holds
        // whatever it held before.
        error = fault.what();
        return std::nullopt;
    }
}

std::string LessonDescription::ResourcePath(std::string_view code)
{
    return "Lessons/" + std::string(code);
}

std::string LessonDescription::SubjectPicture(std::string_view subject)
{
    return "Book/Subjects/" + std::string(subject);
}
