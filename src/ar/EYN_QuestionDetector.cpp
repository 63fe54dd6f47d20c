/*
 * Runs a yes-or-no page from its target's events, with the particles following the question. Awake
 * collects the particles and finds the question before it subscribes, so both are ready for the
 * first find. Each loss resets the question, while the countdown in Update also resets the page's
 * audio.
 */
#include "ar/EYN_QuestionDetector.h"

#include "ar/DetectorSupport.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/ImageTarget.h"

void EYN_QuestionDetector::Awake()
{
    _particles.Collect(GetObject());
    if (auto* question = GetObject().GetComponent<RightWrongEvent>())
    {
        ve = question->SelfRef<RightWrongEvent>();
    }
    m_subscriptions = DetectorSupport::SubscribeToTarget(
        GetObject(), [this] { OnTrackingFound(); }, [this] { OnTrackingLost(); });
}

void EYN_QuestionDetector::OnTrackingFound()
{
    auto* target = GetObject().GetComponent<engine::ImageTarget>();
    std::optional<int> page =
        DetectorSupport::PageIndex(target != nullptr ? target->name() : GetObject().Name());
    // An unreadable name leaves the countdown, the question, the touches and the particles
    // untouched.
    if (!page)
    {
        return;
    }
    RightWrongEvent* question = ve.Get();
    if (question != nullptr)
    {
        question->m_index = *page + 2;
    }
    _detected = true;
    _out = false;
    // A page without a RightWrongEvent still claims the touches and starts its particles.
    DetectorSupport::OpenQuiz(GetObject(), question);
    _particles.Start();
}

void EYN_QuestionDetector::OnTrackingLost()
{
    RightWrongEvent* question = ve.Get();
    DetectorSupport::CloseQuiz(GetObject(), question);
    _particles.Stop();
    if (question != nullptr)
    {
        question->Reset();
    }
    _out = true;
}

void EYN_QuestionDetector::Update()
{
    if (DetectorSupport::CountDown(_detected, _out, _timer, GetRuntime().GetTime().DeltaTime()))
    {
        DetectorSupport::ResetQuiz(ve.Get());
    }
}
