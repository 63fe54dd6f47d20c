#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "vr/CharBase.h"

#include <memory>
#include <random>
#include <vector>

namespace engine {
struct AudioClip;
class AudioSource;
} // namespace engine

class FollowingHeader;
class SelectChar;

// A step that asks the child to pick the right character among several: the answers take their
// places in a new random order facing "MainFocusPoint", a sparkle, the question, then the gaze
// chooses (see SelectChar). The screen-edge arrows point at the answers and blink three times.
// The right answer's sound ends the step.
class SelectCtrl : public CharBase
{
public:
    void CharShow() override;
    // The step itself is not chosen by gaze; its answers are.
    void OnCharSelect() override {}
    // For bindings (an animation event): the success follows once the audio is idle.
    void SelSuccess() { _isPlayingSucces = true; }
    // The order the answers took at the last showing: answer i stands at the place answer
    // order[i] had.
    const std::vector<int>& Order() const { return m_order; }
    // Fixes the random order's seed (scripted play and tests draw the same order each run).
    void SetSeed(unsigned seed) { m_random.seed(seed); }

    std::shared_ptr<const engine::AudioClip> selAudio;
    engine::Ref<engine::Object> mNext;
    engine::Ref<engine::Object> mPrev;
    std::vector<engine::Ref<engine::Object>> mSelObjs;
    engine::Ref<engine::AudioSource> _audio;
    bool _isPlayingPop { false };
    bool _isPlayingQuestion { false };
    bool _isPlayingSucces { false };
    engine::Ref<engine::Object> _focusPoint;
    std::vector<engine::Ref<SelectChar>> answers;
    std::vector<engine::Ref<FollowingHeader>> _arrows;
    int _onoffCount { 10 };
    float _onTimer { 0.2f };
    float _offTimer { 0.2f };
    float _onoffTimer { 0 };
    bool _isOn { true };

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<int> DrawOrder(int count);
    void BlinkArrows();
    void Succeed();

    std::vector<int> m_order;
    std::minstd_rand m_random { std::random_device {}() };
};
