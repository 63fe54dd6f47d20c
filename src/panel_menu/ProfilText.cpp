/*
 * Turns a profile's JSON text into its parts by recursive descent: profile, language blocks,
 * themes, lessons, exercises, each level with its own reading function. An object's expected
 * members are parked in Member records and judged only after the object has been read to the end,
 * because a later duplicate may still replace them. A JsonValueError is held back that way and
 * rises level by level through Take, while other exceptions leave at once. The functions share one
 * reader, so each must consume exactly its own value.
 */
#include "panel_menu/ProfilText.h"

#include "platform/net/JsonReader.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

using engine::JsonReader;
using engine::JsonValueError;

// One expected member of an object. It may come more than once: as in a parsed object, the last
// one counts, so a bad value that is followed by a good one costs nothing.
template <class T> struct Member
{
    std::optional<T> value;
    std::string error;
    // False means the member never came; true with an empty value means its last occurrence failed
    // and error says why.
    bool seen { false };
};

// Reads one occurrence and keeps either its value or its error, not both. A failure may strike
// deep inside a nested value, so SkipTo brings the reader back to the depth noted at the start;
// without it the caller's NextMember loop would go on inside the broken value. Only JsonValueError
// is caught; other errors pass through and end the whole read.
template <class T, class Read> void ReadMember(JsonReader& reader, Member<T>& member, Read read)
{
    const std::size_t depth = reader.Depth();
    member.seen = true;
    try
    {
        member.value = read();
        member.error.clear();
    }
    catch (const JsonValueError& error)
    {
        reader.SkipTo(depth);
        member.value.reset();
        member.error = error.what();
    }
}

// The member's value once its object has been read to the end.
template <class T> T Take(Member<T>& member, std::string_view name, std::size_t objectAt)
{
    if (!member.seen)
    {
        throw JsonValueError("missing member \"" + std::string(name) + "\" in the object at byte " +
                             std::to_string(objectAt));
    }
    if (!member.value)
    {
        throw JsonValueError(member.error);
    }
    return std::move(*member.value);
}

bool ReadBool(JsonReader& reader)
{
    // Noted before Text moves the reader on, so the message points at the value itself.
    const std::size_t at = reader.Offset();
    const std::string text = reader.Text();
    if (text == "true")
    {
        return true;
    }
    if (text == "false")
    {
        return false;
    }
    throw JsonValueError("the value at byte " + std::to_string(at) + " is not a boolean");
}

std::shared_ptr<Exercice> ReadExercice(JsonReader& reader)
{
    reader.EnterObject();
    const std::size_t at = reader.Offset() - 1;
    Member<int32_t> count;
    Member<int32_t> star;
    Member<bool> finished;
    while (reader.NextMember())
    {
        const std::string_view key = reader.Key();
        if (key == "Count")
        {
            ReadMember(reader, count, [&] { return reader.Int(); });
        }
        else if (key == "Star")
        {
            ReadMember(reader, star, [&] { return reader.Int(); });
        }
        else if (key == "Finished")
        {
            ReadMember(reader, finished, [&] { return ReadBool(reader); });
        }
        else
        {
            reader.Skip();
        }
    }
    // Taken in separate statements because C++ leaves the evaluation order of function arguments
    // open. With several bad members, Count is reported first, then Star, then Finished.
    const int32_t countValue = Take(count, "Count", at);
    const int32_t starValue = Take(star, "Star", at);
    return std::make_shared<Exercice>(countValue, starValue, Take(finished, "Finished", at));
}

// Items are not wrapped in a Member: one bad item throws out of the loop and costs the whole list,
// which the enclosing ReadMember then records as a single failed member.
template <class Item, class ReadItem>
std::shared_ptr<std::vector<std::shared_ptr<Item>>> ReadList(JsonReader& reader, ReadItem readItem)
{
    auto list = std::make_shared<std::vector<std::shared_ptr<Item>>>();
    // Lessons hold five exercises and themes four lessons or fewer: one allocation, no regrowth.
    list->reserve(5);
    reader.EnterArray();
    while (reader.NextElement())
    {
        list->push_back(readItem(reader));
    }
    return list;
}

std::shared_ptr<Lesson> ReadLesson(JsonReader& reader)
{
    reader.EnterObject();
    const std::size_t at = reader.Offset() - 1;
    Member<std::string> name;
    Member<std::shared_ptr<ExerciceList>> exercices;
    while (reader.NextMember())
    {
        const std::string_view key = reader.Key();
        if (key == "Name")
        {
            ReadMember(reader, name, [&] { return reader.Text(); });
        }
        else if (key == "Exercices")
        {
            ReadMember(reader, exercices, [&] { return ReadList<Exercice>(reader, ReadExercice); });
        }
        else
        {
            reader.Skip();
        }
    }
    std::string nameValue = Take(name, "Name", at);
    return std::make_shared<Lesson>(std::move(nameValue), Take(exercices, "Exercices", at));
}

std::shared_ptr<ThemeData> ReadTheme(JsonReader& reader, const std::string& name)
{
    reader.EnterObject();
    const std::size_t at = reader.Offset() - 1;
    Member<std::shared_ptr<LessonList>> lessons;
    while (reader.NextMember())
    {
        if (reader.Key() == "Lessons")
        {
            ReadMember(reader, lessons, [&] { return ReadList<Lesson>(reader, ReadLesson); });
        }
        else
        {
            reader.Skip();
        }
    }
    return std::make_shared<ThemeData>(name, Take(lessons, "Lessons", at));
}

// Gathers the themes in a list first, since ThemeMap::Add refuses a key it already has. For the
// keys Pirate, Kingdom, Pirate the list ends with two entries, and the second Pirate reading
// replaces the first without moving it.
std::shared_ptr<ThemeMap> ReadThemes(JsonReader& reader)
{
    struct Entry
    {
        std::string key;
        Member<std::shared_ptr<ThemeData>> theme;
    };
    std::vector<Entry> entries;
    entries.reserve(3);
    reader.EnterObject();
    while (reader.NextMember())
    {
        std::string key(reader.Key());
        Entry* entry = nullptr;
        for (Entry& existing : entries)
        {
            entry = existing.key == key ? &existing : entry;
        }
        if (entry == nullptr)
        {
            entry = &entries.emplace_back(Entry { std::move(key), {} });
        }
        // The entry pointer stays valid during this read, as the list grows only above, before the
        // pointer is set.
        ReadMember(reader, entry->theme, [&] { return ReadTheme(reader, entry->key); });
    }
    auto themes = std::make_shared<ThemeMap>();
    for (Entry& entry : entries)
    {
        // One theme whose last reading failed makes the whole block fail. Each entry has been
        // through ReadMember, so Take's missing-member branch, and with it the offset 0, does not
        // come into play.
        themes->Add(entry.key, Take(entry.theme, entry.key, 0));
    }
    return themes;
}

} // namespace

ProfilTextParts ReadProfilText(std::string_view text)
{
    JsonReader reader(text);
    reader.EnterObject();
    const std::size_t at = reader.Offset() - 1;
    Member<std::string> name;
    Member<int32_t> picture;
    Member<std::shared_ptr<ThemeMap>> english;
    Member<std::shared_ptr<ThemeMap>> spanish;
    Member<std::shared_ptr<ThemeMap>> french;
    while (reader.NextMember())
    {
        const std::string_view key = reader.Key();
        if (key == "Name")
        {
            ReadMember(reader, name, [&] { return reader.Text(); });
        }
        else if (key == "imageProfil")
        {
            ReadMember(reader, picture, [&] { return reader.Int(); });
        }
        else if (key == "ThemeDatas")
        {
            ReadMember(reader, english, [&] { return ReadThemes(reader); });
        }
        else if (key == "ThemeDatasES")
        {
            ReadMember(reader, spanish, [&] { return ReadThemes(reader); });
        }
        else if (key == "ThemeDatasFR")
        {
            ReadMember(reader, french, [&] { return ReadThemes(reader); });
        }
        else
        {
            reader.Skip();
        }
    }
    // The rest of the text must be sound before anything of it counts.
    reader.Finish();
    ProfilTextParts parts;
    parts.name = Take(name, "Name", at);
    parts.imageProfil = Take(picture, "imageProfil", at);
    parts.themeDatas = Take(english, "ThemeDatas", at);
    // Absent and unreadable both end as null here; the kept error text is dropped and the profile
    // still loads.
    parts.themeDatasES = spanish.value.value_or(nullptr);
    parts.themeDatasFR = french.value.value_or(nullptr);
    return parts;
}
