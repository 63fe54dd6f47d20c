/*
 * Turns touches, or the lack of them, into an answer for the derived quiz pages. TouchButton
 * stores the touched place and begins a hold; FixedUpdate times that hold in full-screen mode and
 * then calls Judge, while in stereo mode it times the open question and calls AutoAnswer. Both
 * paths run only while bStart is set and bSuccess is not, so the derived class opens and closes
 * the question through these two flags.
 */
#include "ar/QuizQuestion.h"

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/Light.h"

namespace {

// Fixed steps add up 0.02 at a time; a threshold of 0.5 must be reached by the 25th step
// however the floats round.
constexpr float kTimeTolerance = 1e-4f;

} // namespace

// A button that is already set is kept, and with several colliders of one tag the first found
// wins.
void QuizQuestion::FindButtons()
{
    // Hidden children count too: a lesson scene keeps its pages' children hidden until the page
    // is found, which is before any button could be touched but after the scene started.
    for (engine::BoxCollider* collider :
         GetObject().GetComponentsInChildren<engine::BoxCollider>(engine::FindInactive::Include))
    {
        const std::string& tag = collider->GetObject().Tag();
        if (tag == "Button0" && !Button0)
        {
            Button0 = collider->GetObject().SelfRef();
        }
        else if (tag == "Button1" && !Button1)
        {
            Button1 = collider->GetObject().SelfRef();
        }
    }
}

void QuizQuestion::TouchButton(engine::Object* vb)
{
    if (vb == nullptr)
    {
        return;
    }
    // The light does not depend on bStart, so a touch lights it even before the question opens.
    if (!bSuccess)
    {
        SetLight(vb, true);
    }
    int place = PlaceOf(*vb);
    if (place >= 0 && bStart && !bSuccess && !b_touchButton)
    {
        iIndex = place;
        b_touchButton = true;
        OnHoldStarted();
    }
}

void QuizQuestion::FixedUpdate()
{
    if (bSuccess || !bStart)
    {
        return;
    }
    float step = GetRuntime().GetTime().FixedDeltaTime();
    if (ViewMode() == ARSwitch::state::FULL)
    {
        if (!b_touchButton)
        {
            return;
        }
        deltaTime += step;
        // Each mode clears the other's timer, so a switch to stereo mode starts the full automatic
        // wait.
        answerTimer = 0;
        if (deltaTime + kTimeTolerance >= thresholdTime)
        {
            // The hold is closed before Judge runs, so after a wrong answer the next touch can
            // start a new one. iIndex is left alone because Judge still needs the place.
            deltaTime = 0;
            b_touchButton = false;
            ShowProgress(iIndex, false);
            LightsOff();
            Judge();
        }
        return;
    }
    // Only the time is cleared: a hold interrupted by stereo mode keeps its flag and counts from
    // zero if full screen returns.
    deltaTime = 0;
    answerTimer += step;
    // With steps of 0.02 the 7.5 seconds are reached at step 375.
    if (answerTimer + kTimeTolerance >= kAutoAnswerSeconds)
    {
        answerTimer = 0;
        AutoAnswer();
    }
}

ARSwitch::state QuizQuestion::ViewMode()
{
    // The search repeats on later calls until a switch is found, so one added after the scene
    // started is still picked up.
    if (!m_switch)
    {
        if (ARSwitch* found = GetRuntime().FindFirstObjectOfType<ARSwitch>())
        {
            m_switch = found->SelfRef<ARSwitch>();
        }
    }
    if (ARSwitch* mode = m_switch.Get())
    {
        return mode->_state;
    }
    if (!m_warnedNoSwitch)
    {
        engine::Log::Warning("No ARSwitch in the scene: " + Describe() +
                             " answers touches as in full screen");
        m_warnedNoSwitch = true;
    }
    return ARSwitch::state::FULL;
}

int QuizQuestion::PlaceOf(const engine::Object& button)
{
    const std::string& tag = button.Tag();
    return tag == "Button0" ? 0 : tag == "Button1" ? 1 : -1;
}

engine::Component* QuizQuestion::LightOf(const engine::Object* button)
{
    if (button == nullptr)
    {
        return nullptr;
    }
    // The light is a sibling of the button, so the search starts at the parent; a button without a
    // parent serves as its own group.
    const engine::Object* group = button->Parent() != nullptr ? button->Parent() : button;
    return group->GetComponentInChildren<engine::Light>(engine::FindInactive::Include);
}

void QuizQuestion::SetLight(const engine::Object* button, bool on)
{
    if (engine::Component* light = LightOf(button))
    {
        light->SetEnabled(on);
    }
}

void QuizQuestion::LightsOff() const
{
    SetLight(Button0.Get(), false);
    SetLight(Button1.Get(), false);
}

void QuizQuestion::ShowFireworks(bool shown) const
{
    if (engine::Object* fireworks = Fireworks.Get())
    {
        fireworks->SetActive(shown);
    }
}

void QuizQuestion::ShowProgress(int place, bool shown) const
{
    // A page may have fewer indicators than places; a place without one is skipped.
    if (place < 0 || static_cast<size_t>(place) >= ProgressBarList.size())
    {
        return;
    }
    engine::Object* indicator = ProgressBarList[static_cast<size_t>(place)].Get();
    if (indicator == nullptr)
    {
        return;
    }
    indicator->SetActive(shown);
    if (shown)
    {
        if (auto* animator = indicator->GetComponent<engine::Animator>())
        {
            animator->SetTrigger("GazeAt");
        }
    }
}

void QuizQuestion::ShowChildren(bool shown) const
{
    for (const auto& child : GetObject().Children())
    {
        child->SetActive(shown);
    }
}
