/*
 * Sequences a character's sparkle, pose and spoken name over one audio source. CharShow starts the
 * sparkle and a routine that shows the pose a second later and requests the name. Update polls the
 * source and grants that request through RunInfo once it is idle. The gaze and a selection reach
 * the same RunInfo, which refuses while anything sounds.
 */
#include "vr/LearningChar.h"

#include "platform/media/AudioSource.h"
#include "platform/runtime/Log.h"
#include "vr/LevelManager.h"

void LearningChar::Awake()
{
    CharBase::Awake();
    titleAudio = LevelManager::LessonAudioAt(LevelManager::Instance().g_Idx);
    if (!_audio)
    {
        _audio = OwnAudioSource(*this);
    }
    _audio->SetClip(titleAudio);
}

void LearningChar::Start()
{
    SetShown(title, false);
    SetShown(tPose, false);
}

void LearningChar::OnEnable()
{
    CharBase::OnEnable();
    _soundCount = 3;
}

void LearningChar::CharShow()
{
    SetShown(tPose, false);
    SetShown(title, false);
    if (!IsSounding(_audio.Get()))
    {
        if (engine::AudioSource* audio = _audio.Get())
        {
            audio->PlayOneShot(LevelManager::Instance().SparklingAt(LevelManager::Instance().g_Idx));
        }
        _isWaitingSpark = true;
    }
    StartRoutine(ShowTPose());
}

engine::Routine<> LearningChar::ShowTPose()
{
    co_await engine::WaitForSeconds(1);
    SetShown(tPose, true);
    _isSoundWainting = true;
}

void LearningChar::Update()
{
    bool sounding = IsSounding(_audio.Get());
    // Cleared before the request below is looked at, because RunInfo refuses while this flag is
    // set; in the other order the request would be used up without a word.
    if (_isWaitingSpark && !sounding)
    {
        _isWaitingSpark = false;
    }
    if (_isSoundWainting && !sounding)
    {
        _isSoundWainting = false;
        RunInfo();
    }
}

void LearningChar::RunInfo()
{
    if (IsSounding(_audio.Get()) || _isWaitingSpark || _soundCount <= 0)
    {
        return;
    }
    // A call refused above costs nothing: the count drops just when the name is played.
    --_soundCount;
    PlayClip(_audio.Get(), titleAudio);
    SetShown(title, true);
}

void LearningChar::OnEnter()
{
    if (_isWaitingSpark)
    {
        // An arrival during the sparkle is remembered, since RunInfo refuses it now; Update speaks
        // the name when the source falls idle.
        _isSoundWainting = true;
    }
    RunInfo();
}

void LearningChar::OnClickCharHover()
{
    engine::Log::Info("Pirate hover");
}

void LearningChar::OnClickCharSelect()
{
    engine::Log::Info("Pirate Start");
}
