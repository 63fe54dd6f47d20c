#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"

// The panel menu's splash: the first screen holds (FreezingTime), fades (transistionTime), then
// the second screen, whose texts come from the language table, holds (readingTime); then the
// splash hides itself and the controller moves on to the login panel. The times are the
// controller's.
class SplashScreenBehaviour : public engine::Component
{
public:
    // The first screen over the second: fading it uncovers the second.
    engine::Ref<engine::CanvasGroup> SplashScreen;
    engine::Ref<engine::CanvasGroup> SpoilerScreen;
    engine::Ref<engine::Label> TitleText;
    engine::Ref<engine::Label> MainText;

    float timerBeforeFading { 0 };
    float timerFading { 0 };
    float ReadingTime { 0 };
    bool faded { false };
    bool splashFaded { false };

protected:
    void Start() override;
    void Update() override;
};
