#include "vr/HeadTurnHint.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/xr/HeadPose.h"

#include <cmath>

void HeadTurnHint::Start()
{
    if (GB::Prefs().GetInt(kShownKey, 0) != 0)
    {
        GetObject().SetActive(false);
        return;
    }
    m_shownAt = GetRuntime().GetTime().UnscaledTimeSeconds();
    m_poseRevision = engine::HeadPose::Of(GetRuntime()).Revision();
}

void HeadTurnHint::Update()
{
    double shown = GetRuntime().GetTime().UnscaledTimeSeconds() - m_shownAt;
    uint64_t revision = engine::HeadPose::Of(GetRuntime()).Revision();
    if (shown < kLeastSeconds)
    {
        // Turns while it is new do not count: the child has not looked at it yet.
        m_poseRevision = revision;
    }
    else if (revision != m_poseRevision || shown >= kMostSeconds)
    {
        Hide();
        return;
    }
    // A slow breathing, so that it reads as something to try rather than a sign.
    float beat = 1 + 0.04f * std::sin(static_cast<float>(shown) * 3.0f);
    GetObject().SetLocalScale({ beat, beat, 1 });
}

void HeadTurnHint::Hide()
{
    GetObject().SetActive(false);
    if (engine::Status stored = GB::Prefs().SetInt(kShownKey, 1); !stored)
    {
        engine::Log::Warning("The head-turn hint will show again: " + stored.Error());
    }
}
