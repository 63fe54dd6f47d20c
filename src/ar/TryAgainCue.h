#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

// What a child sees and hears of a wrong answer, besides the fail sound: the picture touched (a
// page's answer in AR, the answer button or character gazed at in VR) shakes and turns grey for a
// moment, a "try again" banner shows in the child's language where the scene has one (AR), and a
// friendly voice says it once the fail sound is over. The question stays open: the child answers
// again at once, as before.
//
// One per lesson scene; it listens to every AR quiz of the scene from its start, and the VR
// answers call Show.
class TryAgainCue : public engine::Component
{
public:
    // How long the picture shakes and stays grey, and the banner stays up.
    static constexpr double kShakeSeconds = 0.6;
    static constexpr double kBannerSeconds = 1.8;
    // The voice waits for the fail sound to end.
    static constexpr double kVoiceDelaySeconds = 0.75;

    // Shows the cue for `answer`, the picture a wrong answer touched (what each quiz's wrong
    // answer calls; null shakes nothing but still shows and says it).
    void Show(engine::Object* answer);
    // Whether the banner is up now.
    bool IsShowing() const;

    // The banner with its written "try again".
    engine::Ref<engine::Object> banner;
    // The spoken "try again" (a resource path); nothing plays when it cannot be loaded.
    std::string voicePath;

protected:
    void Start() override;
    void Update() override;

private:
    void Restore();

    std::vector<engine::Subscription> m_links;
    engine::Ref<engine::Object> m_shaken;
    engine::Vector3 m_restPosition;
    std::vector<std::pair<engine::Ref<engine::QuadRenderer>, engine::Color>> m_greyed;
    std::vector<std::pair<engine::Ref<engine::Image>, engine::Color>> m_greyedImages;
    double m_sinceShown { -1 };
    bool m_voicePending { false };
};
