#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "vr/CharBase.h"

#include <memory>

namespace engine {
struct AudioClip;
class AudioSource;
} // namespace engine

// A step that names a character: a sparkle, the pose a second later, then the spoken name with
// its title; the name is spoken again each time the gaze arrives, three times in all per showing.
// It never clicks by dwell.
class LearningChar : public CharBase
{
public:
    void CharShow() override;
    void OnCharSelect() override { RunInfo(); }
    // No dwell: the gaze's arrival speaks the name (once the sparkle is over).
    void OnEnter() override;
    // Logs "Pirate hover" / "Pirate Start".
    void OnClickCharHover();
    void OnClickCharSelect();

    engine::Ref<engine::Object> tPose;
    engine::Ref<engine::Object> title;
    std::shared_ptr<const engine::AudioClip> titleAudio;
    engine::Ref<engine::Object> sparkling;
    engine::Ref<engine::AudioSource> _audio;
    bool _isWaitingSpark { false };
    bool _isSoundWainting { false };
    int _soundCount { 3 };

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void RunInfo();
    engine::Routine<> ShowTPose();
};
