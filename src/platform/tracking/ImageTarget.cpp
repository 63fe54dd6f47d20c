/*
 * Ties the target's registration with the tracker to the component's enabled time, and only logs a
 * warning when there is no tracker.
 */
#include "platform/tracking/ImageTarget.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/TargetTracker.h"

namespace engine {

void ImageTarget::OnEnable()
{
    if (auto* tracker = GetRuntime().GetFacility<TargetTracker>())
    {
        tracker->Register(*this);
    }
    else
    {
        Log::Warning("ImageTarget '" + m_name + "': no target tracker, the target stays unloaded");
    }
}

void ImageTarget::OnDisable()
{
    // A target enabled without a tracker has nothing to unregister.
    if (!m_registered)
    {
        return;
    }
    if (auto* tracker = GetRuntime().GetFacility<TargetTracker>())
    {
        tracker->Unregister(*this);
    }
}

} // namespace engine
