/*
 * Works out which lesson a locked one waits for, and plays the answer to a tap on it. Show stores
 * the lock, its rest position and the lesson code, then sets m_since to 0; Update runs the shake
 * and the bubble's time from that one clock. A negative m_since means that nothing is playing.
 */
#include "classic_menu/LockedLessonHint.h"

#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShakeUnits = 12;
constexpr float kShakesPerSecond = 9;
// The bubble's middle stands this far from the lock's: below the row of lessons, clear of the
// chapter's title above them.
constexpr float kAboveLock = -140;

// Lessons of a chapter: its mask list is one entry per lesson.
int LessonsIn(Theme theme, int chapterDigit)
{
    int count = 0;
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        count += code.GetTheme() == theme && code.ChapterDigit() == chapterDigit ? 1 : 0;
    }
    return count;
}

// Replaces the first occurrence only; a text without the placeholder comes back unchanged.
std::string Replaced(std::string text, std::string_view placeholder, const std::string& value)
{
    if (size_t at = text.find(placeholder); at != std::string::npos)
    {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace

std::optional<int> LockedLessonHint::OpenedBy(int code)
{
    const LessonCode lesson(code);
    // Lesson digits count from 0, so any later lesson is opened by the code just below it: 112 by
    // 111.
    if (lesson.LessonDigit() > 0)
    {
        return code - 1;
    }
    if (lesson.ChapterDigit() <= 1)
    {
        return std::nullopt;
    }
    const int previousChapter = lesson.ChapterDigit() - 1;
    // The last digit is one less than the count: if chapter 1 of theme 1 has five lessons, 120 is
    // opened by 114. A chapter with no catalogue entries gives -1, which the max below turns into
    // 0.
    const int last = LessonsIn(lesson.GetTheme(), previousChapter) - 1;
    return lesson.ThemeDigit() * 100 + previousChapter * 10 + std::max(last, 0);
}

std::optional<int> LockedLessonHint::PlayNext(int code)
{
    // The child's next lesson in the tapped lesson's theme, when it comes before the tapped one:
    // the lesson to play now, rather than a locked one between.
    const Profile& profile = GB::G_SelectedProfile;
    const LessonCode tapped(code);
    const auto [chapter, lesson] =
        tapped.GetTheme() == Theme::Kingdom  ? std::pair { profile.kingdom_chapter, profile.kingdom_lesson }
        : tapped.GetTheme() == Theme::Animal ? std::pair { profile.animal_chapter, profile.animal_lesson }
                                             : std::pair { profile.pirate_chapter, profile.pirate_lesson };
    // The profile counts lessons from 1 and the code from 0: theme 1, chapter 2, lesson 3 gives
    // 122.
    const int next = tapped.ThemeDigit() * 100 + chapter * 10 + (lesson - 1);
    // A lesson below 1 would give a code outside the chapter, and progress can point at a code
    // that the catalogue does not have; both cases fall back to OpenedBy.
    if (lesson >= 1 && next < code && LessonCode::FromCatalogue(next))
    {
        return next;
    }
    return OpenedBy(code);
}

std::string LockedLessonHint::HintFor(int code)
{
    const std::optional<int> opener = PlayNext(code);
    if (!opener)
    {
        return "";
    }
    const LessonCode before(*opener);
    const ChapterInfo* chapter = before.Chapter();
    const std::string name =
        (chapter != nullptr ? GB::GetContentFromId(std::string(chapter->fullNameId)) + " - " : "") +
        GB::GetContentFromId("lesson") + std::to_string(before.LessonDigit() + 1);
    return Replaced(GB::GetContentFromId("lesson_locked_hint"), "{lesson}", name);
}

void LockedLessonHint::Show(int code, engine::RectTransform& lock)
{
    // Must come before the rest position is read: on a second tap during a shake, the shifted
    // position would otherwise be stored as the lock's rest.
    StopShake();
    m_code = code;
    m_lock = lock.SelfRef<engine::RectTransform>();
    m_lockRest = lock.AnchoredPosition();
    m_since = 0;
    LangSelect();
    if (engine::RectTransform* shown = bubble.Get())
    {
        // Over the lock, kept whole on the screen for the locks at the chapter's ends.
        const float x = std::clamp(m_lockRest.x, -bubbleRoomX, bubbleRoomX);
        shown->SetAnchoredPosition({ x, m_lockRest.y + kAboveLock });
        shown->GetObject().SetActive(true);
    }
}

bool LockedLessonHint::IsShown() const
{
    const engine::RectTransform* shown = bubble.Get();
    return shown != nullptr && shown->GetObject().IsActiveInHierarchy();
}

void LockedLessonHint::LangSelect()
{
    // The code stays 0 until the first Show, so a language change before that leaves the label
    // alone.
    if (engine::Label* label = text.Get(); label != nullptr && m_code != 0)
    {
        label->SetText(HintFor(m_code));
    }
}

void LockedLessonHint::Update()
{
    if (m_since < 0)
    {
        return;
    }
    m_since += GetRuntime().GetTime().DeltaTime();
    if (engine::RectTransform* lock = m_lock.Get(); lock != nullptr && m_since < kShakeSeconds)
    {
        // The swing shrinks evenly to nothing: at 0.25 s fade is 0.5 and the sine is at its peak,
        // so the lock stands 6 units to the right.
        const double fade = 1 - m_since / kShakeSeconds;
        const auto offset =
            static_cast<float>(kShakeUnits * fade * std::sin(m_since * kShakesPerSecond * 2 * 3.14159265));
        lock->SetAnchoredPosition({ m_lockRest.x + offset, m_lockRest.y });
    }
    else
    {
        // Reached on each frame from the end of the shake until the bubble closes; after the
        // first, m_lock is empty and nothing moves.
        StopShake();
    }
    if (m_since >= kSeconds)
    {
        m_since = -1;
        if (engine::RectTransform* shown = bubble.Get())
        {
            shown->GetObject().SetActive(false);
        }
    }
}

void LockedLessonHint::StopShake()
{
    if (engine::RectTransform* lock = m_lock.Get())
    {
        lock->SetAnchoredPosition(m_lockRest);
    }
    // Forgotten so that a later call does not put this lock back to an old position.
    m_lock = {};
}
