#pragma once

#include "platform/runtime/Result.h"
#include "platform/tracking/CameraSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

struct SgCaptureApi;
struct SgCaptureFrame;

namespace engine {

// The capture module's size and SHA-256 (lower-case hex) as the build made it.
struct CaptureModuleDigest
{
    std::uint64_t sizeBytes { 0 };
    std::string_view sha256;
};
// Recorded when the module is built (cmake/CaptureModuleDigest.cmake), linked with the engine.
const CaptureModuleDigest& BuiltCaptureModuleDigest();

// Whether a frame the module handed over may be copied: a picture, within the cap of every
// picture the engine takes in, and no larger than the buffer the module says it gave.
Status CheckCapturedFrame(const SgCaptureFrame& frame);

// Webcams and video files come through a shared object of their own, "storyglass-capture.so",
// loaded only when one is asked for (see capture/CaptureModuleApi.h for why).
//
//   auto module = engine::CaptureModule::Load(engine::CaptureModule::DefaultPath());
//   if (module) { auto camera = module.Value()->OpenVideoFile("clip.mp4"); }
//
// A module stays loaded for the rest of the process once loaded: the media frameworks under the
// capture library keep threads of their own that must not lose their code.
class CaptureModule : public std::enable_shared_from_this<CaptureModule>
{
public:
    // Beside the running program, so that the build tree and an installed copy both find it.
    static std::filesystem::path DefaultPath();
    // Loads the module at `file` (once per file), or says why it cannot: missing, not the size or
    // checksum it was built with (checked before the loader maps it, so a module cut short is a
    // failure, not a crash), not a module, or a module of another version. Safe on any thread.
    static Result<std::shared_ptr<const CaptureModule>> Load(const std::filesystem::path& file);

    Result<std::shared_ptr<CameraSource>> OpenWebcam(int index) const;
    // Anything the capture library plays (a video file, a numbered picture sequence).
    Result<std::shared_ptr<CameraSource>> OpenVideo(const std::filesystem::path& file) const;

    explicit CaptureModule(const SgCaptureApi& api) : m_api(api) {}

private:
    const SgCaptureApi& m_api;
};

} // namespace engine
