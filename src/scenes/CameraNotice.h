#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace engine {
class Label;
} // namespace engine

// The tracker's lines for the user (a camera that stopped, the practice book shown instead) in a
// banner across the upper screen, for a few seconds each, so that a picture that changes by
// itself is explained.
//
//   CameraNotice::AddTo(canvas);   // the banner "Notice" with its label "Text", hidden
class CameraNotice : public engine::Component
{
public:
    static constexpr float kNoticeSeconds = 6;

    CameraNotice(engine::Label& text, engine::Object& banner);
    // Lays the banner out on `canvas`, its middle `fromTop` canvas units below the top edge (drawn
    // over what the canvas already holds, taking no touches), and its component.
    static CameraNotice& AddTo(engine::Object& canvas, float fromTop = 80);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Label> m_text;
    engine::Ref<engine::Object> m_banner;
    engine::Subscription m_link;
    float m_left { 0 };
};
