/*
 * Connects an image target's events to the first Detector on the same object, once, when the
 * component awakes.
 */
#include "ar/DetectorWiring.h"

#include "ar/Detector.h"
#include "ar/DetectorSupport.h"
#include "platform/runtime/Object.h"

void DetectorWiring::Awake()
{
    Detector* detector = GetObject().GetComponent<Detector>();
    if (detector == nullptr)
    {
        return;
    }
    engine::Ref<Detector> target = detector->SelfRef<Detector>();
    m_subscriptions = DetectorSupport::SubscribeToTarget(
        GetObject(),
        [target] {
            // The handler holds a reference and looks it up at each event, so a detector that no
            // longer exists is skipped.
            if (Detector* d = target.Get())
            {
                d->OnTrackingFound();
            }
        },
        [target] {
            if (Detector* d = target.Get())
            {
                d->OnTrackingLost();
            }
        });
}
