#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "vr/CharBase.h"

#include <memory>

namespace engine {
struct AudioClip;
class AudioSource;
} // namespace engine

// A question step answered with answer buttons (AnswerBtns, two levels below it): a sparkle,
// then the question picture, buttons and title with the spoken question. An answer is voiced only
// when the audio is idle; the right one's sound ends the step.
class WrongRight : public CharBase
{
public:
    void CharShow() override;
    // The question itself gazed at: the question again, unless something is still sounding.
    void OnCharSelect() override;
    void CorrectAnswer();
    void WrongAnswer();
    void CleanAnswer();

    engine::Ref<engine::Object> m_QuestionObj;
    engine::Ref<engine::Object> m_SucessObj;
    engine::Ref<engine::Object> m_Sparkling;
    engine::Ref<engine::Object> m_btnObjs;
    engine::Ref<engine::Object> m_Title;
    std::shared_ptr<const engine::AudioClip> m_Q_A;
    engine::Ref<engine::AudioSource> _audio;
    bool _isPlayingSpark { false };
    bool _isPlayingQuestion { false };
    bool _isWaitingForAnswer { false };
    // The wrong answer button gazed at last, for the "try again" its voicing shows.
    engine::Ref<engine::Object> m_wrongChoice;
    bool _isCorrectAnswer { false };
    bool _isSucceed { false };

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void HideQuestion();
};
