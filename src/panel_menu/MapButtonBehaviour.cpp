/*
 * Sets up one map button and answers its taps. PrepareButton stores the lesson and exercise,
 * chooses the visible parts and registers the click handler that fits the case: the closed
 * chapter's action, the locked hint, the tutorial, or playing at once. Playing shows the overlay,
 * waits for the content routine and then asks the scene loader for the scene. The locked hint runs
 * on its own clock: ShowLockedHint sets m_hintFor to 0, and Update advances it until the bubble
 * closes and it is negative again.
 */
#include "panel_menu/MapButtonBehaviour.h"

#include "content/LessonLanguageManager.h"
#include "panel_menu/PanelText.h"
#include "panel_menu/ProgressContent.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneLoader.h"

#include <cmath>

void MapButtonBehaviour::ShowParts(bool number, bool lock, bool star, bool interactable)
{
    PanelText::SetShown(NumberObject, number);
    PanelText::SetShown(LockObject, lock);
    PanelText::SetShown(Star, star);
    if (engine::Button* button = MainButton.Get())
    {
        button->SetEnabled(interactable);
        button->SetInteractable(interactable);
    }
}

void MapButtonBehaviour::PrepareButton(engine::Ref<engine::Object> loadingPanel,
                                       std::shared_ptr<Lesson> linkedLesson,
                                       std::shared_ptr<Exercice> linkedExercice, OnClickDelegate clickAction,
                                       engine::Ref<engine::Object> tutorial,
                                       engine::Ref<engine::Button> playButton, std::string lessonName,
                                       bool enabled)
{
    m_lesson = std::move(linkedLesson);
    m_exercice = std::move(linkedExercice);
    // A click action outranks `enabled`: with one, the lock is shown and the action runs even when
    // `enabled` is true.
    const bool closedChapter = static_cast<bool>(clickAction);
    if (enabled && !closedChapter)
    {
        ShowParts(true, false, true, true);
    }
    else
    {
        // A closed chapter's buttons react (to explain the lock); a closed exercise's do not.
        ShowParts(false, true, false, closedChapter);
    }
    if (engine::Image* fill = StarFilling.Get())
    {
        // The cast makes this a float division: 2 stars of 3 fill about 0.67 of the gauge. Without
        // an exercise the gauge is empty.
        fill->SetFillAmount(m_exercice ? static_cast<float>(m_exercice->Star()) / Exercice::kMaxStar : 0);
    }
    engine::Button* button = MainButton.Get();
    if (button == nullptr)
    {
        return;
    }
    // The handlers run long after this call, so they hold a Ref and ask it again at each tap
    // instead of keeping `this`.
    engine::Ref<MapButtonBehaviour> self = SelfRef<MapButtonBehaviour>();
    if (closedChapter)
    {
        button->OnClick().AddPersistent([clickAction] { clickAction(); });
        return;
    }
    // The first ShowParts call left this case without interaction, since there is no click action;
    // the one below turns on the taps that the hint needs.
    if (!enabled)
    {
        // A closed exercise of an open chapter answers a tap too: it shakes and names its opener.
        ShowParts(false, true, false, true);
        button->OnClick().AddPersistent([self] {
            if (MapButtonBehaviour* map = self.Get())
            {
                map->ShowLockedHint();
            }
        });
        return;
    }
    if (tutorial.Get() != nullptr && playButton.Get() != nullptr)
    {
        button->OnClick().AddPersistent([self, loadingPanel, tutorial, playButton, lessonName] {
            PanelText::SetShown(tutorial, true);
            MapButtonBehaviour* map = self.Get();
            engine::Button* play = playButton.Get();
            if (map != nullptr && play != nullptr)
            {
                // Hooked up when the tutorial opens, not during setup, so a button whose tutorial
                // was not opened adds nothing to the play button.
                map->m_playClick = play->OnClick().Add([self, loadingPanel, lessonName] {
                    if (MapButtonBehaviour* owner = self.Get())
                    {
                        owner->Play(loadingPanel, lessonName);
                    }
                });
            }
        });
        return;
    }
    button->OnClick().AddPersistent([self, loadingPanel, lessonName] {
        if (MapButtonBehaviour* map = self.Get())
        {
            map->Play(loadingPanel, lessonName);
        }
    });
}

// The unnamed arguments are ignored. The tap loads its scene without going through Play, so no
// sounds or pages are prepared first.
void MapButtonBehaviour::PrepareButton(engine::Ref<engine::Object> loadingPanel,
                                       std::shared_ptr<Lesson> linkedLesson,
                                       std::shared_ptr<Exercice> linkedExercice, const std::string&,
                                       const std::string&, int, bool enabled)
{
    m_lesson = std::move(linkedLesson);
    m_exercice = std::move(linkedExercice);
    ShowParts(enabled, !enabled, enabled, enabled);
    if (engine::Image* fill = StarFilling.Get())
    {
        fill->SetFillAmount(m_exercice ? static_cast<float>(m_exercice->Star()) / Exercice::kMaxStar : 0);
    }
    if (engine::Button* button = MainButton.Get())
    {
        engine::Ref<MapButtonBehaviour> self = SelfRef<MapButtonBehaviour>();
        button->OnClick().AddPersistent([self, loadingPanel] {
            PanelText::SetShown(loadingPanel, true);
            if (MapButtonBehaviour* map = self.Get())
            {
                map->GetRuntime().Scenes().LoadSceneAsync("120");
            }
        });
    }
}

// The overlay goes up before the routine starts, so it covers the wait for the content as well as
// the scene load.
void MapButtonBehaviour::Play(engine::Ref<engine::Object> loadingPanel, std::string sceneName)
{
    PanelText::SetShown(loadingPanel, true);
    engine::Ref<MapButtonBehaviour> self = SelfRef<MapButtonBehaviour>();
    StartRoutine(LoadSoundBeforeAction([self, loadingPanel, sceneName] {
        MapButtonBehaviour* map = self.Get();
        if (map == nullptr)
        {
            return;
        }
        if (!map->GetRuntime().Scenes().LoadSceneAsync(sceneName))
        {
            // The scene loader has logged it; the map stays usable.
            PanelText::SetShown(loadingPanel, false);
        }
    }));
}

// `nextAction` is taken by value so that the routine's frame owns it across both waits; a
// reference could dangle once the caller has returned.
engine::Routine<> MapButtonBehaviour::LoadSoundBeforeAction(std::function<void()> nextAction)
{
    co_await LessonLanguageManager::INSTANCE().GetLesson(true);
    // With theme, lesson or exercise null the pages are left out, and `nextAction` still runs.
    if (linkedTheme && m_lesson && m_exercice)
    {
        co_await ProgressContent::LoadExercices(linkedTheme, m_lesson, m_exercice);
    }
    nextAction();
}

void MapButtonBehaviour::ShowLockedHint()
{
    // A tap during a shake finds the button off its place. Putting it back first keeps m_rest,
    // read further down, from recording a shifted position.
    StopShake();
    engine::Label* hint = LockedHint.Get();
    if (hint != nullptr)
    {
        std::string text = PanelText::Text("LockedExerciseHint");
        // On the button with number 4, the three characters "{n}" become "3". A text without the
        // mark is shown as it is.
        if (size_t at = text.find("{n}"); at != std::string::npos)
        {
            text.replace(at, 3, std::to_string(number - 1));
        }
        hint->SetText(text);
        if (engine::Object* bubble = hint->GetObject().Parent())
        {
            bubble->SetActive(true);
        }
    }
    if (engine::Button* button = MainButton.Get())
    {
        m_rest = button->GetObject().GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
    m_hintFor = 0;
}

void MapButtonBehaviour::Update()
{
    if (m_hintFor < 0)
    {
        return;
    }
    m_hintFor += GetRuntime().GetTime().DeltaTime();
    engine::Button* button = MainButton.Get();
    auto* rect = button != nullptr ? button->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect != nullptr && m_hintFor < kShakeSeconds)
    {
        // The swing starts at 10 units, shrinks evenly to nothing and makes 9 cycles a second. At
        // 0.25 s fade is 0.5 and the sine of 2.25 turns is 1, so the button stands at m_rest.x +
        // 5.
        const double fade = 1 - m_hintFor / kShakeSeconds;
        rect->SetAnchoredPosition(
            { m_rest.x + static_cast<float>(10 * fade * std::sin(m_hintFor * 9 * 2 * 3.14159265)),
              m_rest.y });
    }
    else
    {
        StopShake();
    }
    // Must come after StopShake above, which does nothing once m_hintFor is negative: a long frame
    // that skips from shake to end would leave the button displaced.
    if (m_hintFor >= kHintSeconds)
    {
        m_hintFor = -1;
        engine::Label* hint = LockedHint.Get();
        if (engine::Object* bubble = hint != nullptr ? hint->GetObject().Parent() : nullptr)
        {
            bubble->SetActive(false);
        }
    }
}

// m_rest is read when a hint starts, so with no hint running the button is left where it is.
void MapButtonBehaviour::StopShake()
{
    if (m_hintFor < 0)
    {
        return;
    }
    if (engine::Button* button = MainButton.Get())
    {
        button->GetObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(m_rest);
    }
}
