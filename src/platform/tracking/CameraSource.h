#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Result.h"

#include <memory>
#include <string>

namespace engine {

// One picture from a camera.
struct CameraFrame
{
    std::shared_ptr<const Texture> image;
    // When it was taken, on the engine's unscaled clock.
    double timeSeconds { 0 };
};

// Where camera frames come from: a webcam, a video file, a folder of pictures, the virtual
// camera, or a test's sequence. The tracker reads one on its worker thread.
//
//   auto camera = engine::OpenWebcam(0);              // or OpenVideoFile, OpenImageFolder...
//   engine::Result<engine::CameraFrame> frame = camera.Value()->Read(now);
class CameraSource
{
public:
    virtual ~CameraSource() = default;
    // For log lines: "webcam 0", "video file clip.mp4", "the virtual camera".
    virtual std::string Describe() const = 0;
    // The next frame. A live camera waits for it; the others make it at once, stamped with
    // `nowSeconds`. A failure is final (the camera went away, the video ended, no picture of a
    // folder is left that can be read): the tracker then changes to the virtual camera. Called from one
    // thread at a time, not necessarily the main one.
    virtual Result<CameraFrame> Read(double nowSeconds) = 0;
};

} // namespace engine
