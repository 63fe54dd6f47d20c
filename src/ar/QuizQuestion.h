#pragma once

#include "ar/ARSwitch.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

#include <vector>

// What the two quiz twins, QuizzPage and RightWrongEvent, share: the two buttons with their
// lights, the hold after a touch and the automatic answer in stereo mode, both on fixed steps,
// and the success state with its fireworks.
//
// Scene layout both expect under the page's target object: two button objects whose box colliders
// carry the tags "Button0" and "Button1", each in a group object of its own with a engine::Light
// among that group's children (the light is on while its button is chosen), a fireworks object
// (hidden), and per button place a progress indicator object with an animator.
class QuizQuestion : public engine::Component
{
public:
    // Seconds of an open question in stereo mode before it answers itself.
    static constexpr float kAutoAnswerSeconds = 7.5f;

    virtual void ShowQuestion() = 0;
    virtual void HideQuestion() = 0;
    virtual void Reset() = 0;
    // A touch on `vb`, a button object of this page (TouchController passes what its ray hit):
    // lights the button unless the question is answered and, when the question is open and no
    // hold runs, starts the hold for the button's place ("Button0" 0, "Button1" 1). A second touch
    // during a hold lights its button but changes nothing else.
    void TouchButton(engine::Object* vb);
    // Fires each time the question reaches its answered state: a right answer judged after its
    // hold, or the automatic answer of stereo mode; a wrong answer does not fire it. The lesson
    // scene wires what the answer leads to beyond the page (the tutorial's "well done").
    engine::EventSink<>& OnAnswered() { return m_onAnswered; }
    // Fires with the place (0 or 1) of each wrong answer judged after its hold, after the fail
    // sound started: what the child sees of it is the scene's (TryAgainCue).
    engine::EventSink<int>& OnWrongAnswer() { return m_onWrongAnswer; }
    // What stands at a place and answers there (the picture a wrong answer shakes); null when the
    // place holds nothing.
    virtual engine::Object* AnswerAt(int place) const = 0;

    // One progress indicator per button place: 0 for "Button0", 1 for "Button1".
    std::vector<engine::Ref<engine::Object>> ProgressBarList;
    // Seconds between a touch and the judging.
    float thresholdTime { 0.5f };
    float deltaTime { 0 };
    bool b_touchButton { false };
    int iIndex { 0 };
    float answerTimer { 0 };
    // Play-list index of the page (page index + 2).
    int m_index { 0 };
    engine::Ref<engine::Object> Fireworks;
    bool bStart { false };
    bool bSuccess { false };
    engine::Ref<engine::Object> Button0;
    engine::Ref<engine::Object> Button1;

protected:
    explicit QuizQuestion(float defaultThreshold) : thresholdTime(defaultThreshold) {}

    // Takes the buttons from the box colliders tagged "Button0" and "Button1" on the page and its
    // children, hidden ones included.
    void FindButtons();
    // The hold in full-screen mode, the automatic answer in stereo mode.
    void FixedUpdate() override;
    // A hold has begun for the place in iIndex.
    virtual void OnHoldStarted() {}
    virtual void Judge() = 0;
    virtual void AutoAnswer() = 0;

    // 0 for a tag "Button0", 1 for "Button1", -1 for any other.
    static int PlaceOf(const engine::Object& button);
    // The light of a button's group; null when the scene gave it none.
    static engine::Component* LightOf(const engine::Object* button);
    static void SetLight(const engine::Object* button, bool on);
    void LightsOff() const;
    void ShowFireworks(bool shown) const;
    // Shows or hides the progress indicator of a place; showing also fires its "GazeAt" trigger.
    void ShowProgress(int place, bool shown) const;
    void ShowChildren(bool shown) const;
    void NotifyAnswered() { m_onAnswered.Invoke(); }
    void NotifyWrong(int place) { m_onWrongAnswer.Invoke(place); }

private:
    // FULL when the scene has no ARSwitch, so that a touch still answers (a warning says so once).
    ARSwitch::state ViewMode();

    engine::Ref<ARSwitch> m_switch;
    bool m_warnedNoSwitch { false };
    engine::Event<> m_onAnswered { "QuizQuestion.onAnswered" };
    engine::Event<int> m_onWrongAnswer { "QuizQuestion.onWrongAnswer" };
};
