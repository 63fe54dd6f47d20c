#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "vr/CharBase.h"

namespace engine {
class Animator;
class AudioSource;
} // namespace engine

// One answer character of a SelectCtrl step, chosen by a 1 s gaze. A choice made while the
// question is still spoken is remembered and voiced once the question has ended; the right one
// also shows its success pose at once and blocks every further choice.
class SelectChar : public CharBase
{
public:
    void CharShow() override;
    void OnCharSelect() override;
    void OnLeave() override;
    // Only while its pose or its success picture shows: the answer stands empty in its first
    // second.
    bool IsShownToGaze() const override;

    // Class-wide: the answer chosen before the question was heard, and whether the right answer
    // has been chosen (until a SelectCtrl is enabled again).
    static inline engine::Ref<CharBase> newSelection;
    static inline bool isAnswered { false };

    bool isTrueAnswer { false };
    // The step's shared audio source, set by the SelectCtrl.
    engine::Ref<engine::AudioSource> Audio;
    bool isQuestionAsked { false };
    bool isSelected { false };
    // Turn the posed character towards the camera when it appears.
    bool isTowerCamera { true };
    bool isBaby { false };
    engine::Ref<engine::Object> mTpose;
    engine::Ref<engine::Object> mSuccess;
    engine::Ref<engine::Object> mSparkling;
    // Has the bool parameter "Success".
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::Animator> parentAnim;

protected:
    void OnEnable() override;
    void Update() override;
    // Exactly this class dwells 1 s whatever is configured.
    float PlainDwellSeconds() const override;

private:
    void DelayedSelection();
    void ShowSuccessAtOnce();
    engine::Routine<> ShowTopse();
};
