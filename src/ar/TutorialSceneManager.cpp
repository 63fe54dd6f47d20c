/*
 * Switches the tutorial's overlays, hand and highlight, and plays its middle steps on a timer.
 * Tutorial3Steps holds a reference to the manager rather than a pointer and looks it up again
 * through Running after each wait, so Finish, or the end of the manager, stops the sequence at its
 * next resumption.
 */
#include "ar/TutorialSceneManager.h"

void TutorialSceneManager::Start()
{
    Select_Tutorial(Tutorial::tutorial_1);
    if (engine::Object* hand = _hand.Get())
    {
        hand->SetActive(false);
    }
    SetHighlight(false);
}

engine::Ref<engine::Object>& TutorialSceneManager::StepObject(Tutorial step)
{
    switch (step)
    {
    case Tutorial::tutorial_1:
        return _tutorial_1;
    case Tutorial::tutorial_2:
        return _tutorial_2;
    case Tutorial::tutorial_3:
        return _tutorial_3;
    case Tutorial::tutorial_4:
        return _tutorial_4;
    case Tutorial::tutorial_5:
        break;
    }
    // tutorial_5 breaks out of the switch to here, so every path returns a reference to a real
    // member.
    return _tutorial_5;
}

void TutorialSceneManager::Select_Tutorial(Tutorial step)
{
    // Relies on the step values running from 0 to 4 without a gap: for tutorial_3 only k == 2 is
    // switched on.
    for (int k = 0; k <= static_cast<int>(Tutorial::tutorial_5); ++k)
    {
        if (engine::Object* overlay = StepObject(static_cast<Tutorial>(k)).Get())
        {
            overlay->SetActive(k == static_cast<int>(step));
        }
    }
}

void TutorialSceneManager::Finish()
{
    // Running tests this flag, so a Tutorial3Steps that is waiting now cannot bring the hand or
    // step 4 back.
    m_finished = true;
    Select_Tutorial(Tutorial::tutorial_5);
    if (engine::Object* hand = _hand.Get())
    {
        hand->SetActive(false);
    }
    SetHighlight(false);
}

void TutorialSceneManager::SetHighlight(bool on)
{
    if (engine::HighlightEffect* highlight = highlightEffect.Get())
    {
        highlight->SetHighlighted(on);
    }
}

namespace {

// The manager while its tutorial still runs; null once it is gone or finished.
TutorialSceneManager* Running(const engine::Ref<TutorialSceneManager>& manager)
{
    TutorialSceneManager* m = manager.Get();
    return m != nullptr && !m->IsFinished() ? m : nullptr;
}

} // namespace

engine::Routine<> Tutorial3Steps(engine::Ref<TutorialSceneManager> manager)
{
    constexpr double kStepSeconds = 2.0;
    if (TutorialSceneManager* m = Running(manager))
    {
        m->Select_Tutorial(TutorialSceneManager::Tutorial::tutorial_3);
    }
    else
    {
        co_return;
    }
    co_await engine::WaitForSeconds(kStepSeconds);
    // The earlier pointer may be dead after the wait, so it is fetched again.
    TutorialSceneManager* m = Running(manager);
    if (m == nullptr)
    {
        co_return;
    }
    if (engine::Object* step = m->_tutorial_3.Get())
    {
        step->SetActive(false);
    }
    if (engine::Object* hand = m->_hand.Get())
    {
        hand->SetActive(true);
    }
    co_await engine::WaitForSeconds(kStepSeconds);
    m = Running(manager);
    if (m == nullptr)
    {
        co_return;
    }
    if (engine::Object* hand = m->_hand.Get())
    {
        hand->SetActive(false);
    }
    // Without a highlight the sequence ends here, with no overlay left up and step 4 not shown.
    if (!m->HasHighlight())
    {
        co_return;
    }
    m->Select_Tutorial(TutorialSceneManager::Tutorial::tutorial_4);
    m->SetHighlight(true);
    co_await engine::WaitForSeconds(kStepSeconds);
    if ((m = Running(manager)) != nullptr)
    {
        if (engine::Object* step = m->_tutorial_4.Get())
        {
            step->SetActive(false);
        }
        m->SetHighlight(false);
    }
}
