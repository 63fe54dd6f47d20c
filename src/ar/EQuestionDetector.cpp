/*
 * Runs a quiz page from its target's events. Awake subscribes and picks up the QuizzPage on the
 * same object; a find numbers and opens it, a loss closes it and calls its Init. Update runs the
 * countdown separately, and only its end also resets the page's audio.
 */
#include "ar/EQuestionDetector.h"

#include "ar/DetectorSupport.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/ImageTarget.h"

void EQuestionDetector::Awake()
{
    m_subscriptions = DetectorSupport::SubscribeToTarget(
        GetObject(), [this] { OnTrackingFound(); }, [this] { OnTrackingLost(); });
    if (auto* quiz = GetObject().GetComponent<QuizzPage>())
    {
        _page = quiz->SelfRef<QuizzPage>();
    }
}

void EQuestionDetector::OnTrackingFound()
{
    // Set before the name is read, so the countdown runs even for a find that opens no quiz.
    _detected = true;
    _out = false;
    engine::Log::Info("Found");
    auto* target = GetObject().GetComponent<engine::ImageTarget>();
    std::optional<int> page =
        DetectorSupport::PageIndex(target != nullptr ? target->name() : GetObject().Name());
    QuizzPage* quiz = _page.Get();
    if (!page || quiz == nullptr)
    {
        return;
    }
    // ResetQuiz later resets the audio under this same number; page 0 gives 2.
    quiz->m_index = *page + 2;
    DetectorSupport::OpenQuiz(GetObject(), quiz);
}

void EQuestionDetector::OnTrackingLost()
{
    engine::Log::Info("Lost");
    _out = true;
    QuizzPage* quiz = _page.Get();
    DetectorSupport::CloseQuiz(GetObject(), quiz);
    if (quiz != nullptr)
    {
        quiz->Init();
    }
}

void EQuestionDetector::Update()
{
    if (DetectorSupport::CountDown(_detected, _out, _timer, GetRuntime().GetTime().DeltaTime()))
    {
        DetectorSupport::ResetQuiz(_page.Get());
    }
}

void EQuestionDetector::Tutorial_3(engine::Ref<TutorialSceneManager> tutorialSceneManager)
{
    StartRoutine(Tutorial3Steps(std::move(tutorialSceneManager)));
}
