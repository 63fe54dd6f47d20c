/*
 * Builds a lesson map when its scene starts and answers taps on closed chapters. Start launches a
 * routine that waits for the text table, fills the scene's labels and then prepares the buttons,
 * in that order. The theme comes from the current profile or, failing that, from a fresh base set.
 * Which chapters and exercises are open is worked out once per start, from stars and finished
 * runs, and handed to each button.
 */
#include "panel_menu/LessonPathBehaviour.h"

#include "core/GB.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/PanelText.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneLoader.h"

namespace {

std::shared_ptr<ThemeData> FindTheme(const ThemeMap& themes, const std::string& key)
{
    for (const auto& [name, theme] : themes.Entries())
    {
        if (name == key)
        {
            return theme;
        }
    }
    return nullptr;
}

} // namespace

LessonPathBehaviour::LessonPathBehaviour(std::string themeKey, int themeDigit)
    : m_themeKey(std::move(themeKey)), m_themeDigit(themeDigit)
{}

// Chapters count from 1 but exercises from 0, joined as text: theme 2, chapter index 1, exercise
// index 3 gives "223".
std::string LessonPathBehaviour::ExerciseCode(size_t chapter, size_t exercise) const
{
    return std::to_string(m_themeDigit) + std::to_string(chapter + 1) + std::to_string(exercise);
}

void LessonPathBehaviour::Start()
{
    GB::StopXR();
    StartRoutine(SetUp());
}

engine::Routine<> LessonPathBehaviour::SetUp()
{
    co_await MainMenuBehaviour::EnsureTextTable();
    // Must come before PrepareChapters: it rewrites every label whose name lacks "EmptyAtLaunch",
    // so a lock label without that mark would lose its star count.
    MainMenuBehaviour::FillLabelsFromTable(GetRuntime());
    PrepareChapters();
}

void LessonPathBehaviour::PrepareChapters()
{
    const std::shared_ptr<Profil> profil = PanelProfiles::Current();
    if (profil)
    {
        const LanguageCode language = Profil::CurrentLearningLanguage();
        profil->SetIndirectDatas(language);
        m_theme = FindTheme(*profil->ThemeDatasFor(language), m_themeKey);
    }
    // Also reached when a profile exists but holds no theme under this key. The base set must
    // contain m_themeKey, because m_theme is dereferenced below without another check.
    if (!m_theme)
    {
        engine::Log::Warning("Lesson map " + m_themeKey + " without a current profile: nothing will be kept");
        m_theme = FindTheme(*ThemeData::GetTripleBaseThemes(), m_themeKey);
    }
    PanelText::SetShown(LoadingPanel, false);

    const LessonList& lessons = m_theme->Lessons();
    engine::Ref<LessonPathBehaviour> self = SelfRef<LessonPathBehaviour>();
    // Stops at the shorter of the scene's chapters and the theme's lessons; surplus ones on either
    // side are left alone.
    for (size_t c = 0; c < chapters.size() && c < lessons.size(); ++c)
    {
        Chapter& chapter = chapters[c];
        const std::shared_ptr<Lesson>& lesson = lessons[c];
        const std::shared_ptr<Lesson> previous = c > 0 ? lessons[c - 1] : nullptr;
        if (previous)
        {
            if (engine::Label* label = chapter.lockLabel.Get())
            {
                label->SetText(std::to_string(previous->StarCount()) + " / " + std::to_string(kStarsToOpen));
            }
        }
        // At least 10 stars: 9 keeps the chapter closed, 10 opens it. Only the chapter just before
        // counts, not earlier ones.
        const bool open = !previous || previous->StarCount() > kStarsToOpen - 1;
        if (previous && open)
        {
            if (engine::Label* label = chapter.lockLabel.Get(); label && label->GetObject().Parent())
            {
                label->GetObject().Parent()->SetActive(false);
            }
        }
        const ExerciceList& exercices = lesson->Exercices();
        for (size_t k = 0; k < chapter.buttons.size() && k < exercices.size(); ++k)
        {
            MapButtonBehaviour* button = chapter.buttons[k].Get();
            if (button == nullptr)
            {
                continue;
            }
            button->linkedTheme = m_theme;
            // With exercise 0 finished and the rest not, buttons 0 and 1 are enabled and 2 to 4
            // are not. A finished predecessor in a closed chapter is overruled by `open` in the
            // PrepareButton call.
            const bool enabled = k == 0 ? open : exercices[k - 1]->Finished();
            // Stays empty in an open chapter, even for a button whose previous exercise is
            // unfinished.
            OnClickDelegate action;
            if (!open)
            {
                // The stars are read at the tap.
                std::weak_ptr<Lesson> before = previous;
                const std::string name = chapter.lockedName;
                const engine::Ref<engine::Object> colour = chapter.colourButton;
                const int count = static_cast<int>(k) + 1;
                // Runs long after this loop, so it holds copies and checks that the map still
                // exists. The lesson is held weakly: if it has been released by then, the panel
                // shows 0 stars.
                action = [self, before, name, colour, count] {
                    LessonPathBehaviour* map = self.Get();
                    const auto lessonBefore = before.lock();
                    if (map != nullptr)
                    {
                        map->OnLockedClick(name, count, lessonBefore ? lessonBefore->StarCount() : 0, colour);
                    }
                };
            }
            const bool first = c == 0 && k == 0;
            button->PrepareButton(LoadingPanel, lesson, exercices[k], std::move(action),
                                  first ? Tutorials : engine::Ref<engine::Object>(),
                                  first ? PlayButton : engine::Ref<engine::Button>(), ExerciseCode(c, k),
                                  open && enabled);
        }
    }
}

void LessonPathBehaviour::OnLockedClick(const std::string& LessonName, int lessonCount, int starCount,
                                        const engine::Ref<engine::Object>& colourButton)
{
    if (engine::Label* title = TitlePanelText.Get())
    {
        title->SetText(LessonName + " - " + PanelText::Text(title->GetObject().Name() + "_Lesson") + " " +
                       std::to_string(lessonCount));
    }
    if (engine::Label* stars = StarCountText.Get())
    {
        stars->SetText(std::to_string(starCount) + " / " + std::to_string(kStarsToOpen));
    }
    // All are hidden before the chosen one is shown, so the colour left by an earlier tap
    // disappears; the reverse order would hide the chosen one too.
    for (const auto& button : colourButtons)
    {
        PanelText::SetShown(button, false);
    }
    PanelText::SetShown(colourButton, true);
    PanelText::SetShown(bigInfoPanel, true);
}

void LessonPathBehaviour::OnReturnClick()
{
    GetRuntime().Scenes().LoadScene("MainMenuScene");
}
