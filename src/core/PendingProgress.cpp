/*
 * Keeps a profile's lesson progress in the preference store, per e-mail and slot, until it is
 * cleared. Keep writes the six numbers as one comma-separated text, Find reads them back through
 * Parse, and RaiseTo merges them into a profile without ever lowering it. RaiseTo leaves the entry
 * in place, so the caller has to call Clear once it is no longer needed.
 */
#include "core/PendingProgress.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PreferenceStore.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace {

std::string KeyOf(const std::string& email, Profile_Character slot)
{
    // The e-mail is the one passed in, not GB::G_Email, so Keep, Find and Clear must be given the
    // same spelling to meet the same entry.
    return "PendingProgress_" + email + "_" + NameOf(slot);
}

bool IsAccountSlot(Profile_Character slot)
{
    const int value = static_cast<int>(slot);
    // With a profile count of 6, the values 0 to 5 are accepted.
    return value >= 0 && value < GB::G_Profile_Count;
}

std::optional<PendingProgress::Values> Parse(const std::string& text)
{
    std::vector<int32_t> numbers;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
    {
        int32_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // from_chars stops without an error at the first character that is not part of the number,
        // so "3x" is caught only by comparing the end. Empty parts and numbers too large for
        // int32_t come back as errors.
        if (error != std::errc() || end != part.data() + part.size() || number < 0)
        {
            return std::nullopt;
        }
        numbers.push_back(number);
    }
    if (numbers.size() != 6)
    {
        return std::nullopt;
    }
    // The order is the one Keep writes: chapter then lesson, for Pirate, Kingdom and Animal.
    return PendingProgress::Values { numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5] };
}

// Raises (chapter, lesson) to the kept pair when that is further on.
void RaisePair(int32_t& chapter, int32_t& lesson, int32_t keptChapter, int32_t keptLesson)
{
    // Chapter and lesson are compared and copied as a pair. From (2, 4), a kept (3, 1) wins
    // although its lesson is lower, and a kept (2, 3) changes nothing; taking the larger of each
    // number would give (3, 4), a place neither side had reached.
    if (keptChapter > chapter || (keptChapter == chapter && keptLesson > lesson))
    {
        chapter = keptChapter;
        lesson = keptLesson;
    }
}

} // namespace

// Replaces whatever was kept for this slot without comparing, so a profile that is further back
// overwrites a better entry. An empty e-mail or a slot outside the account's range is ignored
// without a log line.
void PendingProgress::Keep(const std::string& email, const Profile& profile)
{
    if (email.empty() || !IsAccountSlot(profile.profile_char))
    {
        return;
    }
    const std::string text =
        std::to_string(profile.pirate_chapter) + "," + std::to_string(profile.pirate_lesson) + "," +
        std::to_string(profile.kingdom_chapter) + "," + std::to_string(profile.kingdom_lesson) + "," +
        std::to_string(profile.animal_chapter) + "," + std::to_string(profile.animal_lesson);
    if (engine::Status status = GB::Prefs().SetText(KeyOf(email, profile.profile_char), text); !status)
    {
        engine::Log::Error(status.Error());
    }
}

void PendingProgress::Clear(const std::string& email, Profile_Character slot)
{
    engine::PreferenceStore& prefs = GB::Prefs();
    const std::string key = KeyOf(email, slot);
    // Clearing a slot with nothing kept is normal and ends here, with no deletion tried.
    if (!prefs.HasKey(key))
    {
        return;
    }
    if (engine::Status status = prefs.DeleteKey(key); !status)
    {
        engine::Log::Error(status.Error());
    }
}

std::optional<PendingProgress::Values> PendingProgress::Find(const std::string& email, Profile_Character slot)
{
    if (email.empty() || !IsAccountSlot(slot))
    {
        return std::nullopt;
    }
    engine::PreferenceStore& prefs = GB::Prefs();
    const std::string key = KeyOf(email, slot);
    if (!prefs.HasKey(key))
    {
        return std::nullopt;
    }
    std::optional<Values> values = Parse(prefs.GetText(key, ""));
    if (!values)
    {
        engine::Log::Warning("Kept lesson progress of " + NameOf(slot) + " cannot be read; dropped");
        // Dropping the unreadable entry keeps the same warning from coming back at every later
        // call; the caller sees it as nothing kept.
        Clear(email, slot);
    }
    return values;
}

// True means that a kept entry was found, not that the profile changed: it is also returned when
// the profile was already further on in all three themes. Each theme is raised on its own.
bool PendingProgress::RaiseTo(const std::string& email, Profile& profile)
{
    const std::optional<Values> kept = Find(email, profile.profile_char);
    if (!kept)
    {
        return false;
    }
    RaisePair(profile.pirate_chapter, profile.pirate_lesson, kept->pirate_chapter, kept->pirate_lesson);
    RaisePair(profile.kingdom_chapter, profile.kingdom_lesson, kept->kingdom_chapter, kept->kingdom_lesson);
    RaisePair(profile.animal_chapter, profile.animal_lesson, kept->animal_chapter, kept->animal_lesson);
    return true;
}
