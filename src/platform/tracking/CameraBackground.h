#pragma once

#include "platform/runtime/Component.h"

#include <cstdint>

namespace engine {

// Shows the tracker's camera frames behind the AR scene: put it beside the `BackgroundImage` of
// the AR camera's object. With outlines on, each found page is framed and named in the picture,
// for authors and for checking the recogniser by eye.
//
//   cameraObject.AddComponent<engine::BackgroundImage>();
//   cameraObject.AddComponent<engine::CameraBackground>().SetOutlines(true);
class CameraBackground : public Component
{
public:
    void SetOutlines(bool on) { m_outlines = on; }
    bool HasOutlines() const { return m_outlines; }

protected:
    void LateUpdate() override;

private:
    uint64_t m_revision { 0 };
    bool m_outlines { false };
};

} // namespace engine
