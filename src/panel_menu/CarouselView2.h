#pragma once

#include "panel_menu/CarouselBase.h"
#include "platform/runtime/Event.h"
#include "platform/ui/Button.h"

// The button carousel (tutorial pages): left and right buttons move one card, and the play
// button shows on the last card, where the dots hide. It takes no drag input.
class CarouselView2 : public CarouselBase
{
public:
    // Slide to card `value` and show the buttons that fit it. No range check.
    void GoToIndexSmooth(int value);
    // Nothing past either end.
    void GoToNextSmooth();
    void GoToPreviousSmooth();

    engine::Ref<engine::Button> LeftButton;
    engine::Ref<engine::Button> RightButton;
    engine::Ref<engine::Button> PLayButton;

    static constexpr float kDotPitch = 75;

protected:
    void Start() override;
    void Update() override;

private:
    // Replacing these replaces the buttons' click actions.
    engine::Subscription m_leftClick;
    engine::Subscription m_rightClick;
};
