/*
 * Polls the viewer's buttons and parameters on each update, after one check at the start. Without
 * a viewer facility the scanning and reloading are skipped, while the close button still quits.
 */
#include "vr/ViewerSetup.h"

#include "platform/runtime/Runtime.h"
#include "platform/xr/ViewerDevice.h"

namespace Interactions {

void ViewerSetup::Start()
{
    GetRuntime().GetScreen().SetSleepTimeout(engine::Screen::kNeverSleep);
    auto* viewer = GetRuntime().GetFacility<engine::ViewerDevice>();
    if (viewer != nullptr && !viewer->HasStoredParameters())
    {
        viewer->StartScan();
    }
}

void ViewerSetup::Update()
{
    engine::Runtime& runtime = GetRuntime();
    auto* viewer = runtime.GetFacility<engine::ViewerDevice>();
    const engine::Input& input = runtime.GetInput();
    if (viewer != nullptr && input.GetViewerButtonDown(engine::ViewerButton::Settings))
    {
        viewer->StartScan();
    }
    if (input.GetViewerButtonDown(engine::ViewerButton::Close))
    {
        runtime.GetApplication().Quit();
    }
    // Checked on each update, so new parameters are reloaded whenever they turn up.
    if (viewer != nullptr && viewer->HasNewParameters())
    {
        viewer->ReloadParameters();
    }
}

} // namespace Interactions
