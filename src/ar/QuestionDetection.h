#pragma once

#include "ar/Detector.h"
#include "ar/PageParticles.h"
#include "ar/RightWrongEvent.h"

#include <vector>

// A yes-or-no page wired to its target by the scene, with the question the scene gave it. Every
// find ends the lesson: it stands on a lesson's last page.
class QuestionDetection : public Detector
{
public:
    void OnTrackingFound() override;
    // As EYN_QuestionDetector's, but the question keeps its state until the reset.
    void OnTrackingLost() override;

    engine::Ref<RightWrongEvent> ve;
    bool _detected { false };
    bool _out { false };
    float _timer { 20.0f };
    // The particle effects on the object and its active children when the scene started.
    PageParticles _particles;

protected:
    void Start() override;
    void Update() override;
};
