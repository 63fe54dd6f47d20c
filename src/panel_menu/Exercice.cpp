/*
 * Keeps one exercise's run count, stars and finished flag, built from plain numbers or from a JSON
 * object and written back as text. What AppendJson writes is meant to be read again by the JSON
 * constructor, so the member names must stay the same on both sides.
 */
#include "panel_menu/Exercice.h"

#include "panel_menu/JsonText.h"
#include "platform/net/Json.h"

#include <algorithm>

namespace {

// Compares the whole text, so a value such as "True" or "1" throws with its path instead of
// passing for an unfinished exercise.
bool ReadBool(const engine::Json& value)
{
    const std::string text = value.Text();
    if (text == "true")
    {
        return true;
    }
    if (text == "false")
    {
        return false;
    }
    throw engine::JsonError(value.Path() + " is not a boolean");
}

} // namespace

Exercice::Exercice(int32_t count) : _count(count), _star(std::min(count, kMaxStar)), _finished(count > 0) {}

Exercice::Exercice(int32_t count, int32_t star) : _count(count), _star(star), _finished(count > 0) {}

Exercice::Exercice(int32_t count, int32_t star, bool isFinished)
    : _count(count), _star(star), _finished(isFinished)
{}

Exercice::Exercice(const engine::Json& exerciceDatas)
    : _count(exerciceDatas.Member("Count").Int()), _star(exerciceDatas.Member("Star").Int()),
      _finished(ReadBool(exerciceDatas.Member("Finished")))
{}

void Exercice::AddOneRun()
{
    _finished = true;
    // A count at the top of the range stays there rather than wrapping to a negative one.
    if (_count < INT32_MAX)
    {
        ++_count;
    }
    // Replaces any star value given at construction: a count of 2 gives 2 stars, a count of 7
    // gives 3.
    _star = std::min(_count, kMaxStar);
}

std::string Exercice::ToJson() const
{
    std::string out;
    AppendJson(out);
    return out;
}

void Exercice::AppendJson(std::string& out) const
{
    out += "{\"Count\" : ";
    JsonText::AppendInt(out, _count);
    out += ",\"Finished\" : ";
    JsonText::AppendBool(out, _finished);
    out += ",\"Star\" : ";
    JsonText::AppendInt(out, _star);
    out += '}';
}
