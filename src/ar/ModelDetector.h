#pragma once

#include "ar/Detector.h"

// A model (or page) whose content shows and speaks when found, wired to its target by the scene.
// Every find ends the lesson through the first UnlockLesson of the scene: it stands on a lesson's
// last page.
class ModelDetector : public Detector
{
public:
    // Logs "Object Detected!", shows every direct child, plays audio `iIndex` once per page,
    // ends the lesson.
    void OnTrackingFound() override;
    // Logs "Object Lost!", hides every direct child.
    void OnTrackingLost() override;

    bool _detected { false };
    bool _out { false };
    float _timer { 20.0f };
    // The play-list index to play (scene data).
    int iIndex { 0 };
};
