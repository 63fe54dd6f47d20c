#pragma once

#include "ar/Detector.h"
#include "ar/QuizzPage.h"
#include "ar/TutorialSceneManager.h"

// A quiz page wired to its target by the scene, with the quiz the scene gave it (its m_index as
// the quiz holds it). Every find ends the lesson: it stands on a lesson's last page.
class PageDetection : public Detector
{
public:
    void OnTrackingFound() override;
    void OnTrackingLost() override;
    void Tutorial_3(engine::Ref<TutorialSceneManager> tutorialSceneManager);

    bool _detected { false };
    bool _out { false };
    float _timer { 20.0f };
    engine::Ref<QuizzPage> _page;

protected:
    void Update() override;
};
