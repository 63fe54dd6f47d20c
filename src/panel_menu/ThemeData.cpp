/*
 * Builds themes either from fresh base data or from parsed JSON, adds up their stars and writes
 * them back as JSON text. Star counts are summed anew from the lessons on demand, whereas the
 * maximum is fixed at construction and the finished flag is cached once it turns true. ThemeMap
 * keeps its themes in a plain list searched from the front, which preserves the order they were
 * added in.
 */
#include "panel_menu/ThemeData.h"

#include "panel_menu/JsonText.h"
#include "platform/net/Json.h"

#include <initializer_list>

namespace {

constexpr int kBaseExercicesPerLesson = 5;

std::shared_ptr<ThemeData> BaseTheme(std::string name, std::initializer_list<const char*> lessonNames)
{
    auto lessons = std::make_shared<LessonList>();
    for (const char* lessonName : lessonNames)
    {
        auto exercices = std::make_shared<ExerciceList>();
        for (int i = 0; i < kBaseExercicesPerLesson; ++i)
        {
            exercices->push_back(std::make_shared<Exercice>());
        }
        lessons->push_back(std::make_shared<Lesson>(lessonName, std::move(exercices)));
    }
    return std::make_shared<ThemeData>(std::move(name), std::move(lessons));
}

} // namespace

// A null list becomes an empty one, so the other methods can dereference _lessons unchecked.
// _isFinished starts true and a single unfinished lesson turns it false; a theme without lessons
// therefore counts as finished.
ThemeData::ThemeData(std::string name, std::shared_ptr<LessonList> lessons)
    : _name(std::move(name)), _lessons(lessons ? std::move(lessons) : std::make_shared<LessonList>())
{
    for (const auto& lesson : *_lessons)
    {
        MaxStar += lesson->MaxStar;
        _isFinished = lesson->IsFinished() && _isFinished;
    }
}

ThemeData::ThemeData(std::string name, const engine::Json& themeDatas)
    : _name(std::move(name)), _lessons(std::make_shared<LessonList>())
{
    for (const engine::Json& element : themeDatas.Member("Lessons").Elements())
    {
        auto lesson = std::make_shared<Lesson>(element);
        MaxStar += lesson->MaxStar;
        _isFinished = lesson->IsFinished() && _isFinished;
        _lessons->push_back(std::move(lesson));
    }
}

std::shared_ptr<ThemeMap> ThemeData::GetTripleBaseThemes()
{
    auto themes = std::make_shared<ThemeMap>();
    themes->Add("Pirate", BaseTheme("Pirate", { "Family", "Crew", "Jobs", "Environment" }));
    themes->Add("Kingdom", BaseTheme("Kingdom", { "Family", "Staff", "Jobs", "Music" }));
    themes->Add("Animals", BaseTheme("Animals", { "Emotions", "Actions", "Pirate Animals" }));
    return themes;
}

Lesson* ThemeData::FindLesson(std::string_view name) const
{
    for (const auto& lesson : *_lessons)
    {
        if (lesson->Name() == name)
        {
            return lesson.get();
        }
    }
    return nullptr;
}

int32_t ThemeData::StarCount() const
{
    int32_t stars = 0;
    for (const auto& lesson : *_lessons)
    {
        stars += lesson->StarCount();
    }
    return stars;
}

bool ThemeData::IsFinished() const
{
    // Only true is final. False is provisional: the lessons are asked again on the next call, and
    // the flag is mutable so that this const method can store the answer.
    if (_isFinished)
    {
        return true;
    }
    bool finished = true;
    for (const auto& lesson : *_lessons)
    {
        // Every lesson is asked, so each one's own cache gets its chance to latch.
        finished = lesson->IsFinished() && finished;
    }
    _isFinished = finished;
    return _isFinished;
}

std::string ThemeData::ToJson() const
{
    std::string out;
    AppendJson(out);
    return out;
}

void ThemeData::AppendJson(std::string& out) const
{
    out += "{ \"Lessons\" : [ ";
    JsonText::AppendJoined(out, *_lessons);
    out += "]}";
}

void ThemeMap::Add(std::string key, std::shared_ptr<ThemeData> theme)
{
    // Checked before anything is moved, so a refused key leaves the map as it was.
    if (Find(key) != nullptr)
    {
        throw engine::JsonError("theme \"" + key + "\" appears twice");
    }
    m_entries.emplace_back(std::move(key), std::move(theme));
}

ThemeData* ThemeMap::Find(std::string_view key) const
{
    for (const auto& [name, theme] : m_entries)
    {
        if (name == key)
        {
            // The map's entry still owns the theme; callers must not delete it.
            return theme.get();
        }
    }
    return nullptr;
}
