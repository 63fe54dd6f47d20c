#include "platform/host/Facilities.h"

#include "platform/media/AudioMixer.h"
#include "platform/media/ResourceStore.h"
#include "platform/media/ShippedFiles.h"
#include "platform/net/FormRequests.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/FileText.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tracking/QrCodeReader.h"
#include "platform/tracking/ScriptedTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/xr/Stereo.h"
#include "platform/xr/ViewerDevice.h"
#include "platform/xr/XRManagement.h"

#include <filesystem>

namespace engine {

Status InstallStandardFacilities(Runtime& runtime)
{
    std::filesystem::path data = runtime.GetApplication().DataPath();
    auto preferences = PreferenceStore::Open((data / "preferences.db").string());
    if (!preferences)
    {
        return preferences.Propagate();
    }
    auto credentials = CredentialStore::Open((data / "credentials.sealed").string());
    if (!credentials)
    {
        return credentials.Propagate();
    }
    FormRequestSettings formSettings;
    formSettings.extraCaFile = runtime.Options().extraCaFile;
    formSettings.clock = &runtime.GetTime();
    auto forms = FormRequests::Create(formSettings);
    if (!forms && !formSettings.extraCaFile.empty())
    {
        // The extra certificates are an option: without them the app still starts, and a server
        // that needed them fails its requests with the connection notice.
        Log::Warning("Starting without the extra CA file: " + forms.Error());
        formSettings.extraCaFile.clear();
        forms = FormRequests::Create(formSettings);
    }
    if (!forms)
    {
        return forms.Propagate();
    }
    std::shared_ptr<FormRequests> formRequests(std::move(forms).Value());
    runtime.AddPoller(formRequests);
    runtime.SetFacility<FormRequests>(formRequests);
    runtime.SetFacility<PreferenceStore>(std::shared_ptr<PreferenceStore>(std::move(preferences).Value()));
    runtime.SetFacility<CredentialStore>(std::shared_ptr<CredentialStore>(std::move(credentials).Value()));
    AudioMixerSettings audio;
    audio.output = runtime.Options().silentAudio ? AudioOutput::Silent : AudioOutput::Device;
    auto mixer = std::make_shared<AudioMixer>(runtime.GetTime(), audio);
    runtime.AddPoller(mixer);
    runtime.SetFacility<AudioMixer>(mixer);
    auto xr = std::make_shared<XRManagement>();
    runtime.AddPoller(xr);
    runtime.SetFacility<XRManagement>(xr);
    // The viewer's parameters are kept in the data folder; a scan reads the code from a picture
    // of it ("viewer-code.png", its QR code) or its text ("viewer-code.txt") laid there.
    auto viewer = std::make_shared<ViewerDevice>((data / "viewer-parameters.txt").string());
    viewer->SetCodeSource([data]() -> std::optional<std::string> {
        std::error_code missing;
        if (std::filesystem::is_regular_file(data / "viewer-code.png", missing))
        {
            return ReadQrCodeFile(data / "viewer-code.png");
        }
        if (std::filesystem::is_regular_file(data / "viewer-code.txt", missing))
        {
            auto text = ReadSmallFile((data / "viewer-code.txt").string(), 4096);
            return text ? std::optional<std::string>(text.Value()) : std::nullopt;
        }
        return std::nullopt;
    });
    runtime.AddPoller(viewer);
    runtime.SetFacility<ViewerDevice>(viewer);
    // Off until a lesson's view mode asks for the viewer's two halves.
    runtime.SetFacility<Stereo>(std::make_shared<Stereo>());
    if (!runtime.Options().contentPath.empty())
    {
        auto resources = std::make_shared<ResourceStore>(runtime.Options().contentPath);
        runtime.AddPoller(resources);
        runtime.SetFacility<ResourceStore>(resources);
    }
    // Until a lesson asks for the camera (`CameraTracker`), the tracker sees nothing but what a
    // script tells it.
    auto tracker = std::make_shared<TargetTracker>(runtime.GetTime(), std::make_shared<ScriptedTracker>());
    runtime.AddPoller(tracker);
    runtime.SetFacility<TargetTracker>(tracker);
    if (!runtime.Options().contentPath.empty())
    {
        runtime.SetFacility<VirtualCamera>(
            std::make_shared<VirtualCamera>(std::filesystem::path(runtime.Options().contentPath) / "Book"));
    }
    if (!runtime.Options().shippedFilesPath.empty())
    {
        auto shipped = std::make_shared<ShippedFiles>(runtime.Options().shippedFilesPath);
        runtime.AddPoller(shipped);
        runtime.SetFacility<ShippedFiles>(shipped);
    }
    return Status::Ok();
}

} // namespace engine
