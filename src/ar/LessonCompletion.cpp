/*
 * Turns a scene name into the progress that finishing its lesson records, then saves and sends
 * that progress. Start fills a chapter and lesson pair for each theme; Recorded later compares the
 * named theme's pair with the profile and builds the profile to save. SendProfile puts it into the
 * shared GB state first and only then deals with the account. Leaving for the menu is a separate
 * path, and ReturnToMenu gives way to a running celebration. Start has to run before Recorded,
 * because the pairs hold only their defaults until then.
 */
#include "ar/LessonCompletion.h"

#include "ar/Celebration.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "core/PendingProgress.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace {

// A position past the end or a character that is not a digit gives 0, so a short name is never
// read out of bounds.
int32_t DigitAt(std::string_view name, size_t index)
{
    if (index >= name.size() || name[index] < '0' || name[index] > '9')
    {
        return 0;
    }
    return name[index] - '0';
}

// Points into the component's own members, so that the step to the next chapter in Recorded
// changes the held pair itself and not a copy.
struct ThemeValues
{
    int32_t* chapter;
    int32_t* lesson;
};

} // namespace

void LessonCompletion::Start()
{
    ReadSceneName(GetRuntime().Scenes().ActiveSceneName(), GB::G_SelectedProfile);
}

void LessonCompletion::ReadSceneName(std::string_view name, const Profile& selected)
{
    sceneName = std::string(name);
    if (name.size() < 5)
    {
        engine::Log::Warning("Scene name '" + sceneName +
                             "' holds no lesson code; this lesson records nothing");
    }
    // A name ending in "14" gives chapter 1 and lesson 4 + 2 = 6; an unreadable lesson digit gives
    // lesson 2.
    chapter = DigitAt(name, 3);
    lesson = DigitAt(name, 4) + 2;
    // All three pairs start from the profile, and the switch below then overwrites one of them. In
    // the other order these copies would wipe out the lesson just read.
    m_PirateChapter = selected.pirate_chapter;
    m_PirateLesson = selected.pirate_lesson;
    m_KindomChapter = selected.kingdom_chapter;
    m_KingdomLesson = selected.kingdom_lesson;
    m_AnimalsChapter = selected.animal_chapter;
    m_AnimalsLesson = selected.animal_lesson;
    switch (LessonCatalogue::ThemeFromSceneDigit(name.size() > 2 ? name[2] : '\0'))
    {
    case Theme::Animal:
        theme = "animals";
        m_AnimalsChapter = chapter;
        m_AnimalsLesson = lesson;
        break;
    case Theme::Kingdom:
        theme = "kingdom";
        m_KindomChapter = chapter;
        m_KingdomLesson = lesson;
        break;
    case Theme::Pirate:
        theme = "pirate";
        m_PirateChapter = chapter;
        m_PirateLesson = lesson;
        break;
    }
    engine::Log::Info("Scene : + " + sceneName);
    engine::Log::Info("Theme : " + theme);
    engine::Log::Info("Chapter : " + std::to_string(chapter));
    engine::Log::Info("Lesson : " + std::to_string(lesson));
}

// With the profile at chapter 1, lesson 5 and a held pair of 1 and 6, the lesson is not older, and
// 6 is above the five of a chapter, so chapter 2, lesson 1 is recorded. A second call then returns
// the same record. A pair equal to the profile's does not count as older and is recorded again.
std::optional<Profile> LessonCompletion::Recorded(std::string_view themeName, const Profile& selected)
{
    std::optional<ThemeValues> held;
    int32_t profileChapter = 0;
    int32_t profileLesson = 0;
    if (themeName == "pirate")
    {
        held = ThemeValues { &m_PirateChapter, &m_PirateLesson };
        profileChapter = selected.pirate_chapter;
        profileLesson = selected.pirate_lesson;
    }
    else if (themeName == "kingdom")
    {
        held = ThemeValues { &m_KindomChapter, &m_KingdomLesson };
        profileChapter = selected.kingdom_chapter;
        profileLesson = selected.kingdom_lesson;
    }
    else if (themeName == "animals")
    {
        held = ThemeValues { &m_AnimalsChapter, &m_AnimalsLesson };
        profileChapter = selected.animal_chapter;
        profileLesson = selected.animal_lesson;
    }
    if (held)
    {
        if (*held->chapter < profileChapter)
        {
            return std::nullopt;
        }
        if (*held->chapter == profileChapter)
        {
            if (*held->lesson < profileLesson)
            {
                return std::nullopt;
            }
            // The lesson value of the named theme itself: another theme's held pair is the
            // profile's, which must be recorded as it is.
            if (*held->lesson > LessonCatalogue::kLessonsPerChapter)
            {
                *held->chapter += 1;
                *held->lesson = 1;
            }
        }
    }
    Profile profile = selected;
    profile.pirate_chapter = m_PirateChapter;
    profile.pirate_lesson = m_PirateLesson;
    profile.kingdom_chapter = m_KindomChapter;
    profile.kingdom_lesson = m_KingdomLesson;
    profile.animal_chapter = m_AnimalsChapter;
    profile.animal_lesson = m_AnimalsLesson;
    return profile;
}

void LessonCompletion::RecordFinishedLesson(const std::string& themeName)
{
    std::optional<Profile> recorded = Recorded(themeName, GB::G_SelectedProfile);
    if (!recorded || GB::isSkipLogin)
    {
        return;
    }
    StartRoutine(SendProfile(*recorded));
}

// Takes the profile by value: the caller's local is gone once RecordFinishedLesson returns, while
// the routine's own copy lives across the wait for the reply.
engine::Routine<> LessonCompletion::SendProfile(Profile profile)
{
    GB::G_SelectedProfile = profile;
    // The list is what the profile screens show when the menu opens again.
    for (Profile& listed : GB::G_Profiles)
    {
        if (listed.profile_char == profile.profile_char)
        {
            listed = profile;
        }
    }
    const std::string email = AccountClient::AccountEmail();
    if (email.empty())
    {
        // Nobody signed in: no server holds this profile, so the progress lives for this run.
        engine::Log::Info("No account signed in: the finished lesson is not sent");
        co_return;
    }
    // Kept before sending, so that the progress is already stored if the reply never comes. A
    // failed reply leaves it kept.
    PendingProgress::Keep(email, profile);
    m_reply = {};
    m_reply = co_await AccountClient::UpdateProfile(profile);
    if (m_reply.IsSuccess())
    {
        PendingProgress::Clear(email, profile.profile_char);
    }
    // Runs for a failed reply as well as a good one, but not without an account, since that path
    // has already returned.
    OnProfileReply(m_reply);
}

engine::Routine<> LessonCompletion::ReturnToMenuLater()
{
    LessonLanguageManager::INSTANCE().UnloadAll();
    co_await Celebration::Run(engine::Runtime::Current(), kReturnSeconds);
    // Set before the load, so that the menu scene finds it when it starts.
    GB::isThemeSelect = true;
    engine::Runtime::Current().Scenes().LoadScene(SceneNames::kMain);
}

void LessonCompletion::ReturnToMenu()
{
    // The celebration ends the lesson itself (ReturnToMenuLater waits for it): a reply that comes
    // during it must not cut it short.
    if (Celebration* party = Celebration::InScene(engine::Runtime::Current());
        party != nullptr && party->IsRunning())
    {
        return;
    }
    LessonLanguageManager::INSTANCE().UnloadAll();
    GB::isThemeSelect = true;
    engine::Runtime::Current().Scenes().LoadScene(SceneNames::kMain);
}
