#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <vector>

// A page that shows its content and says its words when found, on the target of its own object.
// Finding page 11 ends the lesson through the UnlockLesson of the same object.
class EModelDetector : public engine::Component
{
public:
    // Shows every direct child, plays the page's audio unless audio is playing, logs
    // "Found target {id = N, name = P}".
    void OnTrackingFound();
    // Hides every direct child, logs "Lost target {id = N, name = P}".
    void OnTrackingLost();

    bool _detected { false };
    bool _out { false };
    float _timer { 20.0f };
    // The page index of the last found target; -1 before the first.
    int index { -1 };

protected:
    void Awake() override;

private:
    std::vector<engine::Subscription> m_subscriptions;
};
