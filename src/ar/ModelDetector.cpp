/*
 * Shows the model's content, starts its audio and ends the lesson when the target is found, and
 * hides the content again when it is lost; a scene without an AudioManager still ends the lesson,
 * silently.
 */
#include "ar/ModelDetector.h"

#include "ar/DetectorSupport.h"
#include "ar/LessonEnd.h"
#include "content/AudioManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"

void ModelDetector::OnTrackingFound()
{
    engine::Log::Info("Object Detected!");
    _detected = true;
    _out = false;
    DetectorSupport::SetChildrenActive(GetObject(), true);
    if (AudioManager* player = AudioManager::instance.Get())
    {
        player->PlayAudio(iIndex);
    }
    EndLesson(GetObject());
}

void ModelDetector::OnTrackingLost()
{
    engine::Log::Info("Object Lost!");
    _out = true;
    DetectorSupport::SetChildrenActive(GetObject(), false);
}
