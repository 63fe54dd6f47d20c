/*
 * Runs a yes-or-no question, from showing it to judging the touched button against correctAnswer.
 * The base class drives the timing: OnHoldStarted fixes the child's answer, and Answer compares it
 * once the hold is over. In stereo mode AutoAnswer takes the place of both.
 */
#include "ar/RightWrongEvent.h"

#include "ar/LessonEnd.h"
#include "content/AudioManager.h"
#include "platform/runtime/Log.h"

namespace {

// A visual the scene left unset is skipped.
void SetShown(const engine::Ref<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get())
    {
        target->SetActive(shown);
    }
}

} // namespace

void RightWrongEvent::Start()
{
    FindButtons();
}

void RightWrongEvent::ShowQuestion()
{
    engine::Log::Info(std::to_string(GetObject().ChildCount()));
    ShowChildren(true);
    ShowFireworks(false);
    if (AudioManager* player = AudioManager::instance.Get())
    {
        player->PlaySelectedAudio(m_index);
    }
    bStart = true;
    bSuccess = false;
}

void RightWrongEvent::HideQuestion()
{
    if (bStart)
    {
        ShowChildren(false);
    }
    bStart = false;
    bSuccess = false;
    LightsOff();
}

void RightWrongEvent::Reset()
{
    ShowFireworks(false);
    SetShown(ObjSuccess, false);
    SetShown(ObjQuestion, true);
    bSuccess = false;
}

// Place 0 is "yes", place 1 "no". The answer is taken here, at the start of the hold, and Answer
// reads it later.
void RightWrongEvent::OnHoldStarted()
{
    buttonAnswer = iIndex == 0;
    ShowProgress(iIndex, true);
}

void RightWrongEvent::Answer()
{
    AudioManager* player = AudioManager::instance.Get();
    // With correctAnswer false, a touch on place 1 gives false == false and is right; place 0 is
    // wrong and leaves bSuccess as it was.
    if (buttonAnswer != correctAnswer)
    {
        if (player != nullptr)
        {
            player->AnswerSound(1);
        }
        NotifyWrong(iIndex);
        return;
    }
    if (player != nullptr)
    {
        player->AnswerSound(0);
    }
    ShowFireworks(true);
    bSuccess = true;
    SetShown(ObjSuccess, true);
    SetShown(ObjQuestion, false);
    if (m_index == 13)
    {
        EndLesson(GetObject());
    }
    // Comes last, so listeners find bSuccess set and the visuals already swapped.
    NotifyAnswered();
}

engine::Object* RightWrongEvent::AnswerAt(int place) const
{
    // "Yes" and "No" stand in their button's group.
    const engine::Object* button = (place == 0   ? Button0
                                    : place == 1 ? Button1
                                                 : engine::Ref<engine::Object>())
                                       .Get();
    // A place other than 0 or 1 gave an empty reference above and ends here as null.
    return button != nullptr ? button->Parent() : nullptr;
}

void RightWrongEvent::AutoAnswer()
{
    if (AudioManager* player = AudioManager::instance.Get())
    {
        player->PlaySelectedAudio(0);
    }
    ShowFireworks(true);
    // Lights the button of the right answer: Button1 when correctAnswer is false.
    SetLight((correctAnswer ? Button0 : Button1).Get(), true);
    bSuccess = true;
    NotifyAnswered();
}
