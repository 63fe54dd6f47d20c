#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

// A badge at the left or right edge of the screen whose arrow points towards a 3D object; it
// shows itself only while it sits on the side of the view where the object lies.
//
// Angles are in degrees, counter-clockwise from straight below the badge: 90 means the object
// lies to the badge's right, 180 above it, 270 to its left.
class FollowingHeader : public engine::Component
{
public:
    // The direction of FollowingObject as seen from the badge now; 0 without an object or camera.
    float TargetAngle() const;

    engine::Ref<engine::Object> FollowingObject;
    // On the correct side for its target; read by SelectCtrl.
    bool _isUsable { false };
    engine::Ref<engine::RectTransform> _arrow;
    engine::Ref<engine::RectTransform> _mainCanvas;
    engine::Ref<engine::RectTransform> _actualRT;
    engine::Ref<engine::Image> _whiteBGImage;
    engine::Ref<engine::Image> _blueBGImage;
    engine::Ref<engine::Image> _arrowImage;
    engine::Ref<engine::Object> _questionMark;

    // Canvas units between the badge and the screen's edge.
    static constexpr float kEdgeMargin = 150;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector2 CanvasSize() const;
};
