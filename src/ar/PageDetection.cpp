/*
 * Opens the page's quiz and ends the lesson when the target is found, and closes the quiz when it
 * is lost. The two flags set by these events feed the countdown that Update runs every frame,
 * which decides when the quiz is reset.
 */
#include "ar/PageDetection.h"

#include "ar/DetectorSupport.h"
#include "ar/LessonEnd.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

void PageDetection::OnTrackingFound()
{
    _detected = true;
    _out = false;
    DetectorSupport::OpenQuiz(GetObject(), _page.Get());
    EndLesson(GetObject());
}

void PageDetection::OnTrackingLost()
{
    _out = true;
    DetectorSupport::CloseQuiz(GetObject(), _page.Get());
}

void PageDetection::Update()
{
    if (DetectorSupport::CountDown(_detected, _out, _timer, GetRuntime().GetTime().DeltaTime()))
    {
        DetectorSupport::ResetQuiz(_page.Get());
    }
}

void PageDetection::Tutorial_3(engine::Ref<TutorialSceneManager> tutorialSceneManager)
{
    StartRoutine(Tutorial3Steps(std::move(tutorialSceneManager)));
}
