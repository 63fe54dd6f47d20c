#pragma once

#include "platform/runtime/Ref.h"
#include "vr/BaseInteraction.h"

class WrongRight;

// An answer button of a WrongRight question (it sits two levels below the question). The right
// answer is taken at once; a wrong one waits to be voiced and is dropped when the gaze leaves
// the button first.
class AnswerBtns : public BaseInteraction
{
public:
    void OnCharSelect() override;
    void OnLeave() override;

    bool isCorrect { false };
    engine::Ref<WrongRight> m_WR;

protected:
    void OnEnable() override
    {
        BaseInteraction::OnEnable();
        _isAnimatedButton = true;
    }
    void Start() override;
};
