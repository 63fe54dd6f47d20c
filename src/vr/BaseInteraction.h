#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

#include <vector>

namespace engine {
class Image;
class Object;
class SpriteRenderer;
} // namespace engine

// Whether `object` and every ancestor up to `root` are active themselves. Unlike the hierarchy
// flag, it holds already while `root` is being activated (its Awake runs before its children are
// brought up to date).
bool IsShownUnder(const engine::Object& object, const engine::Object& root);

// The base of everything a child chooses by looking at it in a VR lesson. The gaze pointer tells
// it when the gaze arrives (OnEnter) and goes (OnLeave); a gaze that stays for the dwell time
// clicks it once (OnClick, by default OnCharSelect). Animated buttons show the dwell as a filling
// image and tint their pictures; plain objects only count the time.
//
//   class Door : public BaseInteraction { public: void OnCharSelect() override { Open(); } };
//   door.OnEnter(); ... frames for the dwell time ... -> OnClick() -> OnCharSelect(), once
class BaseInteraction : public engine::Component
{
public:
    // The object's action.
    virtual void OnCharSelect() = 0;
    virtual void OnEnter();
    virtual void OnLeave();
    // The click at the end of the dwell.
    virtual void OnClick() { OnCharSelect(); }
    // Tints ButtonImages on an animated object; nothing on a plain one.
    void ChangeColour(engine::Color newcolour);
    // Whether the child can see the object: what is hidden never takes the gaze.
    virtual bool IsShownToGaze() const { return true; }

    // Set back to 1 each time the object is enabled, whatever was configured.
    float TimeBeforeClickWithAnimation { 1 };
    float TimeBeforeClickWithoutAnimation { 0.5f };
    // The title picture; found at creation among the direct children named "title..." when not set.
    engine::Ref<engine::SpriteRenderer> textImage;
    engine::Ref<engine::Image> BackgroundFilling;
    std::vector<engine::Ref<engine::Image>> ButtonImages;

    // Remaining dwell time; -1 while idle.
    float _timer { -1 };
    float _filling { 0 };
    bool _isAnimatedButton { false };
    bool _isFocused { false };

    static constexpr engine::Color kIdleColour { 0.8f, 0.8f, 0.8f, 1 };
    static constexpr engine::Color kFocusColour { 1, 1, 1, 1 };

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override { DwellStep(); }

    // The per-frame dwell: counts down while focused, clicks once when the time is used up, and
    // shows the progress on an animated button. Subclasses with a frame step of their own run it
    // first, or not at all when they never click by dwell.
    void DwellStep();
    // The dwell of a plain object.
    virtual float PlainDwellSeconds() const { return TimeBeforeClickWithoutAnimation; }
    void ShowFilling(float amount);
};
