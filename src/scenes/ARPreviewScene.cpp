#include "scenes/ARPreviewScene.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/tracking/CameraBackground.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/tracking/VirtualCameraControl.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/UiBuilder.h"

#include <filesystem>
#include <string>

namespace {

// The exercise whose pages the preview looks for, and the page on the virtual camera's table.
constexpr const char* kExercise = "Pirate/Family/0";
constexpr const char* kFirstPage = "Pirate/Family/0/3";
constexpr int kPages = 12;
constexpr float kNoticeSeconds = 6;

// The tracker's lines for the user (a camera that stopped) in a banner over the picture, for a
// few seconds each.
class CameraNotice : public engine::Component
{
public:
    CameraNotice(engine::Label& text, engine::Object& banner)
        : m_text(text.SelfRef<engine::Label>()), m_banner(banner.SelfRef())
    {}

protected:
    void Awake() override
    {
        m_banner->SetActive(false);
        if (auto* tracker = GetRuntime().GetFacility<engine::TargetTracker>())
        {
            m_link = tracker->OnNotice().Add([this](const std::string& notice) {
                if (m_text && m_banner)
                {
                    m_text->SetText(notice);
                    m_banner->SetActive(true);
                    m_left = kNoticeSeconds;
                }
            });
        }
    }
    void Update() override
    {
        if (m_left > 0 && (m_left -= GetRuntime().GetTime().DeltaTime()) <= 0 && m_banner)
        {
            m_banner->SetActive(false);
        }
    }

private:
    engine::Ref<engine::Label> m_text;
    engine::Ref<engine::Object> m_banner;
    engine::Subscription m_link;
    float m_left { 0 };
};

} // namespace

void BuildARPreviewScene(engine::Scene& scene)
{
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Object& cameraObject = scene.CreateObject("AR Camera");
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<engine::BackgroundImage>().SetFit(engine::BackgroundFit::Fit);
    cameraObject.AddComponent<engine::CameraBackground>().SetOutlines(true);
    cameraObject.AddComponent<engine::VirtualCameraControl>();
    for (int page = 0; page < kPages; ++page)
    {
        scene.CreateObject("Page " + std::to_string(page))
            .AddComponent<engine::ImageTarget>(std::to_string(page));
    }
    engine::Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
    engine::Image& banner = UiBuilder::MakePanel(canvas, "Notice", { 0.5f, 1 }, { 0, -80 }, { 1120, 130 },
                                                 UiBuilder::Colors::kPanel);
    engine::Label& text =
        UiBuilder::MakeLabel(banner.GetObject(), "Text", "", { 0.5f, 0.5f }, { 0, 0 }, { 1080, 120 }, 36);
    text.SetColor(UiBuilder::Colors::kText);
    canvas.AddComponent<CameraNotice>(text, banner.GetObject());
    std::filesystem::path book = std::filesystem::path(runtime.Options().contentPath) / "Book";
    if (auto* tracker = runtime.GetFacility<engine::TargetTracker>())
    {
        tracker->UseTargets(book / kExercise);
    }
    if (auto* camera = runtime.GetFacility<engine::VirtualCamera>();
        camera != nullptr && camera->Pages().empty())
    {
        if (engine::Status shown = camera->ShowPage(kFirstPage, camera->View()); !shown)
        {
            engine::Log::Warning("AR preview: " + shown.Error());
        }
    }
}
