/*
 * Shows the tracker's notices in a banner that hides itself again after a set time. The component
 * sits on the canvas, not on the banner it switches off, so its own object stays active while the
 * banner is hidden.
 */
#include "scenes/CameraNotice.h"

#include "platform/runtime/Runtime.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/UiBuilder.h"

CameraNotice::CameraNotice(engine::Label& text, engine::Object& banner)
    : m_text(text.SelfRef<engine::Label>()), m_banner(banner.SelfRef())
{}

CameraNotice& CameraNotice::AddTo(engine::Object& canvas, float fromTop)
{
    engine::Image& banner = UiBuilder::MakePanel(canvas, "Notice", { 0.5f, 1 }, { 0, -fromTop },
                                                 { 1120, 130 }, UiBuilder::Colors::kPanel);
    banner.SetRaycastTarget(false);
    engine::Label& text =
        UiBuilder::MakeLabel(banner.GetObject(), "Text", "", { 0.5f, 0.5f }, { 0, 0 }, { 1080, 120 }, 36);
    text.SetColor(UiBuilder::Colors::kText);
    text.SetRaycastTarget(false);
    return canvas.AddComponent<CameraNotice>(text, banner.GetObject());
}

void CameraNotice::Awake()
{
    m_banner->SetActive(false);
    if (auto* tracker = GetRuntime().GetFacility<engine::TargetTracker>())
    {
        // A notice that arrives while another is showing replaces its text and starts the full six
        // seconds again; nothing is queued.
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

void CameraNotice::Update()
{
    // The test of m_left comes first, so the countdown stops once it reaches zero and the banner
    // is switched off once per notice.
    if (m_left > 0 && (m_left -= GetRuntime().GetTime().DeltaTime()) <= 0 && m_banner)
    {
        m_banner->SetActive(false);
    }
}
