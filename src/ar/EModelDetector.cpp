/*
 * Reacts to its own target: a find turns the name into a page index, shows the children and starts
 * the audio, and a loss hides the children again. Awake subscribes both handlers, and the index
 * stays after a loss until another find replaces it.
 */
#include "ar/EModelDetector.h"

#include "ar/DetectorSupport.h"
#include "ar/LessonEnd.h"
#include "content/AudioManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/tracking/ImageTarget.h"

namespace {

constexpr int kLastPage = 11;

std::string TargetText(engine::Object& object)
{
    auto* target = object.GetComponent<engine::ImageTarget>();
    if (target == nullptr)
    {
        return "{id = 0, name = }";
    }
    return "{id = " + std::to_string(target->runtimeID()) + ", name = " + target->name() + "}";
}

} // namespace

void EModelDetector::Awake()
{
    m_subscriptions = DetectorSupport::SubscribeToTarget(
        GetObject(), [this] { OnTrackingFound(); }, [this] { OnTrackingLost(); });
}

void EModelDetector::OnTrackingFound()
{
    auto* target = GetObject().GetComponent<engine::ImageTarget>();
    std::optional<int> page =
        DetectorSupport::PageIndex(target != nullptr ? target->name() : GetObject().Name());
    // With an unreadable name the method leaves before any state changes, so the children stay
    // hidden or shown as they were and no find is logged.
    if (!page)
    {
        return;
    }
    index = *page;
    _detected = true;
    _out = false;
    DetectorSupport::SetChildrenActive(GetObject(), true);
    if (AudioManager* player = AudioManager::instance.Get())
    {
        // Audio numbers lie two above the page index: page 0 asks for 2, page 11 for 13.
        player->PlaySelectedAudio(index + 2);
    }
    if (index == kLastPage)
    {
        EndLesson(GetObject());
    }
    engine::Log::Info("Found target " + TargetText(GetObject()));
}

void EModelDetector::OnTrackingLost()
{
    _out = true;
    DetectorSupport::SetChildrenActive(GetObject(), false);
    engine::Log::Info("Lost target " + TargetText(GetObject()));
}
