#pragma once

#include "ar/QuizzPage.h"
#include "ar/TutorialSceneManager.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <vector>

// A quiz page on the target of its own object: found, its QuizzPage opens with the page's number
// and takes the touches; lost, it closes. A page away once 20 s have passed since it was found
// is reset, so that the child can play it again.
class EQuestionDetector : public engine::Component
{
public:
    // Logs "Found"; the quiz's m_index becomes the page index + 2.
    void OnTrackingFound();
    // Logs "Lost"; the quiz closes and shows its questions again.
    void OnTrackingLost();
    // The tutorial's third and fourth steps (scene wiring may start them).
    void Tutorial_3(engine::Ref<TutorialSceneManager> tutorialSceneManager);

    bool _detected { false };
    bool _out { false };
    float _timer { 20.0f };
    engine::Ref<QuizzPage> _page;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Subscription> m_subscriptions;
};
