#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <string_view>

// The small animation of what stands on a page: it bobs, turns to and fro, or breathes, around
// where the scene put it, from the moment it shows.
class StandingContent : public engine::Component
{
public:
    enum class Motion
    {
        Still,
        Bob,
        Spin,
        Pulse,
    };

    // "bob", "spin" or "pulse"; anything else keeps it still.
    static Motion MotionNamed(std::string_view name);

    Motion motion { Motion::Bob };
    // Turns the picture to the main camera each frame, upright on its page, so that a flat
    // picture stands up however the book is held.
    bool faceCamera { false };

protected:
    void OnEnable() override;
    void Update() override;

private:
    void FaceCamera(float turnDegrees);

    bool m_placed { false };
    engine::Vector3 m_position;
    engine::Vector3 m_scale { 1, 1, 1 };
    double m_shownAt { 0 };
};
