/*
 * Turns a camera choice into a new `CameraTracker` and makes it the target tracker's backend. The
 * tracker facility must exist beforehand, and the virtual camera too if it is to serve as
 * fallback. A failed opening still installs the backend, with no camera of its own, so that it
 * starts on the fallback.
 */
#include "platform/tracking/CameraSetup.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/UsableCores.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"

#include <algorithm>

namespace engine {

void UseCamera(Runtime& runtime, const CameraChoice& choice, CameraTrackerSettings settings)
{
    auto* tracker = runtime.GetFacility<TargetTracker>();
    if (tracker == nullptr)
    {
        Log::Error("No target tracker: the camera is not used");
        return;
    }
    std::shared_ptr<VirtualCamera> fallback;
    if (runtime.GetFacility<VirtualCamera>() != nullptr)
    {
        fallback = runtime.GetFacilityShared<VirtualCamera>();
    }
    // Starts as a failure so that the `Virtual` kind, which opens nothing, leaves `camera` null
    // below.
    Result<std::shared_ptr<CameraSource>> opened = Result<std::shared_ptr<CameraSource>>::Fail("");
    switch (choice.kind)
    {
    case CameraChoice::Kind::Default:
        opened = OpenWebcam(choice.webcam);
        if (!opened && HasWebcamDevice(choice.webcam))
        {
            // A webcam is there but cannot be used (its module missing, say): worth an error line.
            Log::Error("Camera cannot be opened: " + opened.Error() + "; the virtual camera shows the book");
        }
        else if (!opened)
        {
            Log::Info("No webcam: the virtual camera shows the book");
        }
        break;
    case CameraChoice::Kind::Webcam:
        opened = OpenWebcam(choice.webcam);
        break;
    case CameraChoice::Kind::VideoFile:
        opened = OpenVideoFile(choice.path);
        break;
    case CameraChoice::Kind::ImageFolder:
        opened = OpenImageFolder(choice.path);
        break;
    case CameraChoice::Kind::Virtual:
        break;
    }
    // Stays null unless something was opened. The error branch leaves out `Default`, which has
    // logged its own line above, and `Virtual`, where nothing went wrong.
    std::shared_ptr<CameraSource> camera;
    if (opened)
    {
        camera = std::move(opened).Value();
        Log::Info("Camera: " + camera->Describe());
    }
    else if (choice.kind != CameraChoice::Kind::Default && choice.kind != CameraChoice::Kind::Virtual)
    {
        Log::Error("Camera cannot be opened: " + opened.Error() + "; the virtual camera shows the book");
    }
    // A caller's value above 1 stands. Otherwise it is half the usable cores, kept within 1 and 2:
    // one to three cores give 1, four or more give 2.
    if (settings.recogniser.threads <= 1)
    {
        // One core for the frame loop, up to two for the recogniser.
        settings.recogniser.threads = int(std::clamp<size_t>(UsableCoreCount() / 2, 1, 2));
    }
    tracker->SetBackend(std::make_shared<CameraTracker>(camera, fallback, settings));
}

} // namespace engine
