#include "ar/CameraFeed.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/tracking/TargetPose.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/xr/Stereo.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

void CameraFeed::Start()
{
    // The whole picture shows, so that the view's angles are the camera's.
    if (auto* background = GetObject().GetComponent<engine::BackgroundImage>())
    {
        background->SetFit(engine::BackgroundFit::Fit);
    }
}

void CameraFeed::Update()
{
    auto* tracker = GetRuntime().GetFacility<engine::TargetTracker>();
    if (tracker == nullptr)
    {
        return;
    }
    auto* camera = GetObject().GetComponent<engine::Camera>();
    const auto& picture = tracker->CameraImage();
    if (camera == nullptr || picture == nullptr || picture->height <= 0)
    {
        return;
    }
    engine::Rect view = camera->PixelRect();
    if (view.width <= 0.0f || view.height <= 0.0f)
    {
        return;
    }
    // In the viewer each eye has half the width.
    const auto* stereo = GetRuntime().GetFacility<engine::Stereo>();
    if (stereo != nullptr && stereo->IsEnabled() && camera->TargetEye() == engine::StereoTargetEye::Both)
    {
        view.width /= 2;
    }
    // A view narrower than the picture shows it letterboxed: its height then spans more than
    // the picture's, by the ratio of the aspects.
    const double pictureAspect = double(picture->width) / picture->height;
    const double halfAngle = kPi / 360.0 * engine::kAssumedFieldOfViewDegrees;
    const double stretch = std::max(1.0, pictureAspect / (double(view.width) / view.height));
    camera->SetFieldOfView(float(360.0 / kPi * std::atan(std::tan(halfAngle) * stretch)));
}
