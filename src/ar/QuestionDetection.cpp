/*
 * Opens the question, starts its particles and ends the lesson when the target is found, and
 * undoes the display when it is lost; Update resets the question once the countdown fed by the two
 * flags reports true.
 */
#include "ar/QuestionDetection.h"

#include "ar/DetectorSupport.h"
#include "ar/LessonEnd.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

void QuestionDetection::Start()
{
    _particles.Collect(GetObject());
}

void QuestionDetection::OnTrackingFound()
{
    _detected = true;
    _out = false;
    DetectorSupport::OpenQuiz(GetObject(), ve.Get());
    _particles.Start();
    EndLesson(GetObject());
}

void QuestionDetection::OnTrackingLost()
{
    DetectorSupport::CloseQuiz(GetObject(), ve.Get());
    _particles.Stop();
    _out = true;
}

void QuestionDetection::Update()
{
    if (DetectorSupport::CountDown(_detected, _out, _timer, GetRuntime().GetTime().DeltaTime()))
    {
        DetectorSupport::ResetQuiz(ve.Get());
    }
}
