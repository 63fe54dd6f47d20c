/*
 * Turns lesson JSON into a description, or into an error text. Parse reads the lesson's own
 * members and hands each entry of steps to ReadStep, which fills just the fields its kind uses. A
 * broken rule is thrown as a JsonError from either function and ends in Parse's one catch, so the
 * caller gets a whole lesson or none.
 */
#include "vr/VRLessonDescription.h"

#include "platform/net/Json.h"

namespace {

VRLessonStep ReadStep(const engine::Json& entry)
{
    VRLessonStep step;
    step.subject = entry.Member("subject").Text();
    const std::string kind = entry.Member("kind").Text();
    if (kind == "LearningChar")
    {
        step.kind = VRLessonStep::Kind::LearningChar;
    }
    else if (kind == "SelectCtrl")
    {
        step.kind = VRLessonStep::Kind::SelectCtrl;
        for (const engine::Json& answer : entry.Member("answers").Elements())
        {
            step.answers.push_back(answer.Text());
        }
        step.right = entry.Member("right").Text();
        // The comparison is exact, letter case included, and an empty answers list fails it as
        // well.
        bool listed = false;
        for (const auto& answer : step.answers)
        {
            listed = listed || answer == step.right;
        }
        if (!listed)
        {
            throw engine::JsonError(entry.Member("right").Path() + " must be one of the answers");
        }
    }
    else if (kind == "WrongRight")
    {
        step.kind = VRLessonStep::Kind::WrongRight;
        step.picture = entry.Member("picture").Text();
        step.right = entry.Member("right").Text();
        if (step.right != "yes" && step.right != "no")
        {
            throw engine::JsonError(entry.Member("right").Path() + " must be \"yes\" or \"no\"");
        }
        // By now the text is one of the two words, so false can only mean "no".
        step.yesIsRight = step.right == "yes";
    }
    else
    {
        throw engine::JsonError(entry.Member("kind").Path() +
                                " must be LearningChar, SelectCtrl or WrongRight");
    }
    return step;
}

} // namespace

std::optional<VRLessonDescription> VRLessonDescription::Parse(std::string_view text, std::string& error)
{
    try
    {
        const engine::Json document = engine::Json::Parse(text);
        VRLessonDescription lesson;
        lesson.code = document.Member("code").Text();
        lesson.theme = document.Member("theme").Text();
        lesson.chapter = document.Member("chapter").Text();
        lesson.exercise = document.Member("exercise").Text();
        lesson.setting = document.Member("setting").Text();
        for (const engine::Json& entry : document.Member("steps").Elements())
        {
            lesson.steps.push_back(ReadStep(entry));
        }
        // An empty steps list passes the loop without an error, so it needs a test of its own.
        if (lesson.steps.empty())
        {
            throw engine::JsonError("steps must hold at least one step");
        }
        return lesson;
    }
    catch (const engine::JsonError& e)
    {
        // Written only on failure; after a success error keeps whatever the caller had in it.
        error = e.what();
        return std::nullopt;
    }
}

// The code follows the prefix as it stands, with no separator or extension: "12" gives
// "Lessons/VR12".
std::string VRLessonDescription::ResourcePath(std::string_view code)
{
    return "Lessons/VR" + std::string(code);
}
