/*
 * Builds a lesson from a shared exercise list or from JSON and works out its stars and finished
 * state from the exercises. The stars are summed at each call, so a run recorded through another
 * holder of an exercise counts at once, while MaxStar is set by the constructors alone.
 */
#include "panel_menu/Lesson.h"

#include "panel_menu/JsonText.h"
#include "platform/net/Json.h"

namespace {

// Exercices() returns a reference, so the empty list it gives for a lesson without one must
// outlive the call.
const ExerciceList kNoExercices;

} // namespace

Lesson::Lesson(std::string name, std::shared_ptr<ExerciceList> exercices)
    : _name(std::move(name)), _exercices(std::move(exercices)), _isFinished(true)
{
    // Read through Exercices() so that a null list counts as empty, leaving MaxStar at 0 and the
    // lesson finished. Five exercises give 15.
    for (const auto& exercice : Exercices())
    {
        MaxStar += Exercice::kMaxStar;
        _isFinished = _isFinished && exercice->Finished();
    }
}

Lesson::Lesson(const engine::Json& lessonDatas)
    : _name(lessonDatas.Member("Name").Text()), _exercices(std::make_shared<ExerciceList>()),
      _isFinished(true)
{
    const std::vector<engine::Json> elements = lessonDatas.Member("Exercices").Elements();
    _exercices->reserve(elements.size());
    for (const engine::Json& element : elements)
    {
        auto exercice = std::make_shared<Exercice>(element);
        MaxStar += Exercice::kMaxStar;
        _isFinished = _isFinished && exercice->Finished();
        _exercices->push_back(std::move(exercice));
    }
}

const ExerciceList& Lesson::Exercices() const
{
    return _exercices ? *_exercices : kNoExercices;
}

int32_t Lesson::StarCount() const
{
    int32_t stars = 0;
    for (const auto& exercice : Exercices())
    {
        stars += exercice->Star();
    }
    return stars;
}

bool Lesson::IsFinished() const
{
    if (_isFinished)
    {
        return true;
    }
    // Until the answer is true, each call looks at the exercises again. AddOneRun never takes a
    // finished flag back, so a true result can be kept.
    bool finished = true;
    for (const auto& exercice : Exercices())
    {
        finished = finished && exercice->Finished();
    }
    _isFinished = finished;
    return _isFinished;
}

std::string Lesson::ToJson() const
{
    std::string out;
    AppendJson(out);
    return out;
}

void Lesson::AppendJson(std::string& out) const
{
    out += "{\"Exercices\" : [";
    JsonText::AppendJoined(out, Exercices());
    out += "],\"Name\" : ";
    JsonText::AppendString(out, _name);
    out += '}';
}
