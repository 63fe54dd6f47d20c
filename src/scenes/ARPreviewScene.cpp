/*
 * Sets up a camera view that draws outlines on recognised pages, with a dozen page targets and a
 * banner for tracker messages. The scene's objects come first; then the tracker, where the runtime
 * has one, is pointed at one exercise's folder under the content path's "Book". A virtual camera
 * with an empty table gets a first page, and a failure there is only logged, so the scene still
 * opens.
 */
#include "scenes/ARPreviewScene.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/tracking/CameraBackground.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/tracking/VirtualCameraControl.h"
#include "scenes/CameraNotice.h"
#include "scenes/UiBuilder.h"

#include <filesystem>
#include <string>

namespace {

// The exercise whose pages the preview looks for, and the page on the virtual camera's table.
constexpr const char* kExercise = "Pirate/Family/0";
constexpr const char* kFirstPage = "Pirate/Family/0/3";
constexpr int kPages = 12;

} // namespace

void BuildARPreviewScene(engine::Scene& scene)
{
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Object& cameraObject = scene.CreateObject("AR Camera");
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<engine::BackgroundImage>().SetFit(engine::BackgroundFit::Fit);
    cameraObject.AddComponent<engine::CameraBackground>().SetOutlines(true);
    cameraObject.AddComponent<engine::VirtualCameraControl>();
    // Targets are named "0" to "11", the plain page number without the exercise.
    for (int page = 0; page < kPages; ++page)
    {
        scene.CreateObject("Page " + std::to_string(page))
            .AddComponent<engine::ImageTarget>(std::to_string(page));
    }
    engine::Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
    CameraNotice::AddTo(canvas);
    std::filesystem::path book = std::filesystem::path(runtime.Options().contentPath) / "Book";
    if (auto* tracker = runtime.GetFacility<engine::TargetTracker>())
    {
        tracker->UseTargets(book / kExercise);
    }
    // A page already on the table is kept, and the view passed back is the camera's current one.
    if (auto* camera = runtime.GetFacility<engine::VirtualCamera>();
        camera != nullptr && camera->Pages().empty())
    {
        if (engine::Status shown = camera->ShowPage(kFirstPage, camera->View()); !shown)
        {
            engine::Log::Warning("AR preview: " + shown.Error());
        }
    }
}
