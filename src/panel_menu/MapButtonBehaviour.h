#pragma once

#include "panel_menu/ThemeData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <memory>
#include <string>

// A callback without arguments or result; a map gives one to a button to replace its click.
using OnClickDelegate = std::function<void()>;

// One exercise button of a lesson map: its number, lock and star gauge (filled to the
// exercise's stars / 3), and what a tap does: open the tutorial, play the exercise (the loading
// overlay, the learning-language content, then the exercise's scene in the background), or the
// map's own action for a closed chapter.
class MapButtonBehaviour : public engine::Component
{
public:
    // The maps' form. `enabled` opens the exercise; a click action means a closed chapter (the
    // button reacts, shows its lock, and runs the action instead of playing).
    void PrepareButton(engine::Ref<engine::Object> loadingPanel, std::shared_ptr<Lesson> linkedLesson,
                       std::shared_ptr<Exercice> linkedExercice, OnClickDelegate clickAction,
                       engine::Ref<engine::Object> tutorial, engine::Ref<engine::Button> playButton,
                       std::string lessonName, bool enabled);
    // A simpler form no map uses: it always plays scene "120".
    void PrepareButton(engine::Ref<engine::Object> loadingPanel, std::shared_ptr<Lesson> linkedLesson,
                       std::shared_ptr<Exercice> linkedExercice, const std::string& theme,
                       const std::string& lesson, int exerciceCount, bool enabled);
    // The answer sounds when one is missing, the current lists emptied and then filled with the
    // exercise's pages (when the button knows its theme), then `nextAction`.
    engine::Routine<> LoadSoundBeforeAction(std::function<void()> nextAction);

    // The theme the exercise belongs to, for its content; set by the map before PrepareButton.
    std::shared_ptr<ThemeData> linkedTheme;

    // --- Laid out by the scene
    engine::Ref<engine::Button> MainButton;
    engine::Ref<engine::Object> NumberObject;
    engine::Ref<engine::Object> LockObject;
    engine::Ref<engine::Object> Star;
    engine::Ref<engine::Image> StarFilling;
    // The map's hint for a closed exercise of an open chapter (a label in its bubble), and this
    // button's number on its row: a tap on the closed one shakes it and names the one before.
    engine::Ref<engine::Label> LockedHint;
    int number { 0 };

    static constexpr double kHintSeconds = 2.5;
    static constexpr double kShakeSeconds = 0.5;
    // Shakes the button and shows which exercise opens it (a tap on a closed exercise).
    void ShowLockedHint();

    const std::shared_ptr<Exercice>& LinkedExercice() const { return m_exercice; }

protected:
    void Update() override;

private:
    void ShowParts(bool number, bool lock, bool star, bool interactable);
    void StopShake();

    engine::Vector2 m_rest;
    double m_hintFor { -1 };
    // Shows the loading overlay, prepares the content, then loads `sceneName` in the background.
    void Play(engine::Ref<engine::Object> loadingPanel, std::string sceneName);

    std::shared_ptr<Lesson> m_lesson;
    std::shared_ptr<Exercice> m_exercice;
    // The tutorial's play action while this button opened it.
    engine::Subscription m_playClick;
};
