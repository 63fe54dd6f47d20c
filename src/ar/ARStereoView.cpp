/*
 * Polls the ARSwitch each frame and acts only when its state enters or leaves STEREO, which
 * m_stereo remembers.
 */
#include "ar/ARStereoView.h"

#include "ar/ARSwitch.h"
#include "platform/runtime/Runtime.h"
#include "platform/xr/Stereo.h"

void ARStereoView::Update()
{
    auto* stereo = GetRuntime().GetFacility<engine::Stereo>();
    auto* mode = GetRuntime().FindFirstObjectOfType<ARSwitch>();
    // m_stereo stays as it was, so a missed change is applied once both are found.
    if (stereo == nullptr || mode == nullptr)
    {
        return;
    }
    const bool wanted = mode->_state == ARSwitch::state::STEREO;
    if (wanted == m_stereo)
    {
        return;
    }
    if (wanted)
    {
        // Read before the zero is written, or the later restore would bring back 0.
        m_separation = stereo->EyeSeparation();
        stereo->SetEyeSeparation(0.0f);
    }
    else
    {
        stereo->SetEyeSeparation(m_separation);
    }
    stereo->SetEnabled(wanted);
    m_stereo = wanted;
}

void ARStereoView::OnDestroy()
{
    if (!m_stereo)
    {
        return;
    }
    if (auto* stereo = GetRuntime().GetFacility<engine::Stereo>())
    {
        stereo->SetEnabled(false);
        stereo->SetEyeSeparation(m_separation);
    }
}
