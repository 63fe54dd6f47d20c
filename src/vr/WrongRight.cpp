/*
 * Runs one question step as a small state machine: the other methods set flags, start clips or
 * show and hide objects, and Update moves on whenever the audio has fallen silent. CharShow begins
 * the sparkle, whose end reveals the question and its buttons. CorrectAnswer or WrongAnswer then
 * marks an answer as pending, Update voices it, and a right one leads to the next step once its
 * sound is over.
 */
#include "vr/WrongRight.h"

#include "ar/TryAgainCue.h"
#include "platform/media/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "vr/LevelManager.h"

void WrongRight::Start()
{
    HideQuestion();
}

void WrongRight::HideQuestion()
{
    SetShown(m_QuestionObj, false);
    SetShown(m_SucessObj, false);
    SetShown(m_btnObjs, false);
    SetShown(m_Title, false);
}

void WrongRight::OnEnable()
{
    if (!_audio)
    {
        _audio = OwnAudioSource(*this);
    }
    _audio->SetClip(nullptr);
    m_Q_A = LevelManager::LessonAudioAt(LevelManager::Instance().g_Idx);
    _isPlayingSpark = _isPlayingQuestion = _isWaitingForAnswer = _isCorrectAnswer = _isSucceed = false;
    // Shown again after Previous, an answered question would stand with its praise, its question
    // and its buttons at once, before its sparkle: each showing starts from the sparkle.
    HideQuestion();
}

void WrongRight::CharShow()
{
    if (engine::Object* sparkle = m_Sparkling.Get(); sparkle != nullptr && !sparkle->IsActiveSelf())
    {
        sparkle->SetActive(true);
    }
    LevelManager& level = LevelManager::Instance();
    PlayClip(_audio.Get(), level.SparklingAt(level.g_Idx));
    _isPlayingSpark = true;
}

void WrongRight::Update()
{
    DwellStep();
    LevelManager& level = LevelManager::Instance();
    // CorrectAnswer sets both flags, so this waits until the block at the end has started the
    // right answer's clip and cleared the pending flag, and a later frame finds the audio silent.
    if (!_isWaitingForAnswer && _isSucceed && !IsSounding(_audio.Get()))
    {
        _isSucceed = false;
        level.GoToNextStep();
    }
    if (_isPlayingSpark && !IsSounding(_audio.Get()))
    {
        _isPlayingSpark = false;
        SetShown(m_QuestionObj, true);
        SetShown(m_btnObjs, true);
        SetShown(m_Title, true);
        PlayClip(_audio.Get(), m_Q_A);
        _isPlayingQuestion = true;
    }
    if (_isPlayingQuestion && !IsSounding(_audio.Get()))
    {
        _isPlayingQuestion = false;
    }
    if (_isWaitingForAnswer && !IsSounding(_audio.Get()))
    {
        PlayClip(_audio.Get(), _isCorrectAnswer ? level.a_rightAnswer : level.a_wrongAnswer);
        if (TryAgainCue* cue = GetRuntime().FindFirstObjectOfType<TryAgainCue>();
            cue != nullptr && !_isCorrectAnswer)
        {
            cue->Show(m_wrongChoice.Get());
        }
        _isWaitingForAnswer = false;
        _isSucceed = _isCorrectAnswer;
    }
}

void WrongRight::OnCharSelect()
{
    // The flag covers the moment when the sparkle has fallen silent but Update has not yet
    // revealed the question.
    if (_isPlayingSpark || IsSounding(_audio.Get()))
    {
        return;
    }
    PlayClip(_audio.Get(), m_Q_A);
    _isPlayingQuestion = true;
}

void WrongRight::CorrectAnswer()
{
    if (_isSucceed)
    {
        return;
    }
    _isSucceed = _isWaitingForAnswer = _isCorrectAnswer = true;
    SetShown(m_SucessObj, true);
    SetShown(m_QuestionObj, false);
}

void WrongRight::WrongAnswer()
{
    if (_isSucceed)
    {
        return;
    }
    _isWaitingForAnswer = true;
    _isCorrectAnswer = false;
}

// Withdraws a wrong answer that has not been voiced yet, so neither its sound nor the cue follows;
// a right answer stays pending.
void WrongRight::CleanAnswer()
{
    if (!_isSucceed)
    {
        _isWaitingForAnswer = false;
    }
}
