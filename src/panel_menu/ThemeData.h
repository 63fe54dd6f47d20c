#pragma once

#include "panel_menu/Lesson.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Json;
}

class ThemeMap;

// One theme of a profile in one learning language: its lessons in chapter order.
class ThemeData
{
public:
    // Keeps `lessons` itself (no copy).
    ThemeData(std::string name, std::shared_ptr<LessonList> lessons);
    // From an object with "Lessons" (an array of lesson objects); the name is the key the object
    // was stored under. Throws engine::JsonError when it is malformed.
    ThemeData(std::string name, const engine::Json& themeDatas);

    // A new map of the three base themes, every exercise fresh: "Pirate" and "Kingdom" with four
    // lessons, "Animals" with three, five exercises each (165 stars in all). Nothing is shared
    // between two calls.
    static std::shared_ptr<ThemeMap> GetTripleBaseThemes();

    const std::string& Name() const { return _name; }
    const LessonList& Lessons() const { return *_lessons; }
    // The lesson of `name`; null when the theme has none.
    Lesson* FindLesson(std::string_view name) const;
    // Summed over the lessons on every read.
    int32_t StarCount() const;
    // Every lesson finished (each one is asked); once true it stays true.
    bool IsFinished() const;

    // { "Lessons" : [ ...]} — the name is not written: it is the key in the profile's map.
    std::string ToJson() const;
    void AppendJson(std::string& out) const;

    // The lessons' MaxStar summed when the theme is built.
    int32_t MaxStar { 0 };

private:
    std::string _name;
    std::shared_ptr<LessonList> _lessons;
    mutable bool _isFinished { true };
};

// Themes by key in insertion order (the JSON text lists them in that order).
class ThemeMap
{
public:
    using Entry = std::pair<std::string, std::shared_ptr<ThemeData>>;

    // Throws engine::JsonError when the key is already there.
    void Add(std::string key, std::shared_ptr<ThemeData> theme);
    // Null when absent.
    ThemeData* Find(std::string_view key) const;
    const std::vector<Entry>& Entries() const { return m_entries; }
    size_t Count() const { return m_entries.size(); }

private:
    std::vector<Entry> m_entries;
};
