#pragma once

#include "platform/tracking/CameraTracker.h"

#include <filesystem>

namespace engine {

class Runtime;

// Which camera the app's tracker watches.
struct CameraChoice
{
    enum class Kind
    {
        // Webcam 0 when there is one, else the virtual camera.
        Default,
        Webcam,
        VideoFile,
        ImageFolder,
        Virtual,
    };
    Kind kind { Kind::Default };
    int webcam { 0 };
    std::filesystem::path path;
};

// Puts the runtime's target tracker on frames of the chosen camera, recognised for real, with the
// virtual camera (a facility of the runtime) to fall back on. A camera that cannot be opened
// gives one log line, and the virtual camera is used instead.
//
//   engine::InstallStandardFacilities(runtime);
//   engine::UseCamera(runtime, { .kind = engine::CameraChoice::Kind::Webcam, .webcam = 1 });
void UseCamera(Runtime& runtime, const CameraChoice& choice, CameraTrackerSettings settings = {});

} // namespace engine
