/*
 * Passes a button's choice on to its question through m_WR, the link Start makes; without that
 * link choosing has no effect.
 */
#include "vr/AnswerBtns.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "vr/WrongRight.h"

void AnswerBtns::Start()
{
    engine::Object* parent = GetObject().Parent();
    engine::Object* question = parent != nullptr ? parent->Parent() : nullptr;
    auto* owner = question != nullptr ? question->GetComponent<WrongRight>() : nullptr;
    if (owner == nullptr)
    {
        engine::Log::Error(Describe() + " has no WrongRight two levels up");
        return;
    }
    m_WR = owner->SelfRef<WrongRight>();
}

void AnswerBtns::OnCharSelect()
{
    WrongRight* question = m_WR.Get();
    if (question == nullptr)
    {
        return;
    }
    if (isCorrect)
    {
        question->CorrectAnswer();
    }
    else if (!question->_isSucceed)
    {
        // Only flags the choice on the question; once the question has succeeded, a wrong button
        // no longer changes it.
        question->_isWaitingForAnswer = true;
        question->_isCorrectAnswer = false;
        question->m_wrongChoice = GetObject().SelfRef();
    }
}

void AnswerBtns::OnLeave()
{
    BaseInteraction::OnLeave();
    WrongRight* question = m_WR.Get();
    if (question != nullptr && !question->_isSucceed)
    {
        // Withdraws the wait alone; m_wrongChoice still names the last wrong button.
        question->_isWaitingForAnswer = false;
    }
}
