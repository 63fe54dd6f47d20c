#pragma once

#include "ar/PageParticles.h"
#include "ar/RightWrongEvent.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <vector>

// A yes-or-no page on the target of its own object: found, its RightWrongEvent opens with the
// page's number, its sparkles start and it takes the touches; lost, all of that stops and the
// question starts over. Reset 20 s after it was found, once it is away.
class EYN_QuestionDetector : public engine::Component
{
public:
    void OnTrackingFound();
    void OnTrackingLost();

    engine::Ref<RightWrongEvent> ve;
    bool _detected { false };
    bool _out { false };
    float _timer { 20.0f };
    // The particle effects on the object and its active children when it was created.
    PageParticles _particles;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Subscription> m_subscriptions;
};
