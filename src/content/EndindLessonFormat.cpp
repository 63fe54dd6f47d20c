/*
 * Turns the final-exercise JSON into typed lists and finds one of them by theme and lesson name. A
 * JsonError thrown while FromJson reads drops the partly filled table and comes back as a failed
 * Result. ListFor returns a pointer into the table object itself, so the pointer must not outlive
 * that object.
 */
#include "content/EndindLessonFormat.h"

#include "platform/net/Json.h"

namespace {

std::vector<dataLine> ReadList(const engine::Json& theme, std::string_view name)
{
    std::vector<dataLine> lines;
    for (const engine::Json& entry : theme.Member(name).Elements())
    {
        // Both values stay text, so an entry with "2" and "07" keeps the leading zero that the
        // file name needs.
        lines.push_back(dataLine { entry.Member("Lesson").Text(), entry.Member("Page").Text() });
    }
    return lines;
}

} // namespace

engine::Result<EndindLessonFormat> EndindLessonFormat::FromJson(std::string_view text)
{
    try
    {
        engine::Json table = engine::Json::Parse(text);
        EndindLessonFormat format;
        engine::Json animals = table.Member("Animals");
        // The lists are matched to the struct's fields by position. All have the same type, so a
        // swapped pair would still compile and put pages under the wrong lesson.
        format.Animals = { ReadList(animals, "Actions"), ReadList(animals, "Emotions"),
                           ReadList(animals, "PirateAnimals") };
        engine::Json pirate = table.Member("Pirate");
        format.Pirate = { ReadList(pirate, "Family"), ReadList(pirate, "Crew"), ReadList(pirate, "Jobs"),
                          ReadList(pirate, "Environment") };
        engine::Json kingdom = table.Member("Kingdom");
        format.Kingdom = { ReadList(kingdom, "Family"), ReadList(kingdom, "Staff"), ReadList(kingdom, "Jobs"),
                           ReadList(kingdom, "Music") };
        return engine::Result<EndindLessonFormat>::Ok(std::move(format));
    }
    catch (const engine::JsonError& error)
    {
        return engine::Result<EndindLessonFormat>::Fail(error.what());
    }
}

const std::vector<dataLine>* EndindLessonFormat::ListFor(std::string_view themeName,
                                                         std::string_view lessonName) const
{
    struct Entry
    {
        std::string_view theme;
        std::string_view lesson;
        const std::vector<dataLine>* list;
    };
    // Both names are needed to pick a list, since "Family" and "Jobs" occur under two themes. The
    // lesson name "Pirate Animals" has a space, unlike its JSON key.
    const Entry entries[] = {
        { "Animals", "Actions", &Animals.Actions },
        { "Animals", "Emotions", &Animals.Emotions },
        { "Animals", "Pirate Animals", &Animals.PirateAnimals },
        { "Pirate", "Family", &Pirate.Family },
        { "Pirate", "Crew", &Pirate.Crew },
        { "Pirate", "Jobs", &Pirate.Jobs },
        { "Pirate", "Environment", &Pirate.Environment },
        { "Kingdom", "Family", &Kingdom.Family },
        { "Kingdom", "Staff", &Kingdom.Staff },
        { "Kingdom", "Jobs", &Kingdom.Jobs },
        { "Kingdom", "Music", &Kingdom.Music },
    };
    for (const Entry& entry : entries)
    {
        if (entry.theme == themeName && entry.lesson == lessonName)
        {
            return entry.list;
        }
    }
    return nullptr;
}
