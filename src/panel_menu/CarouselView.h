#pragma once

#include "panel_menu/CarouselBase.h"

// The swipe carousel of the theme panel: a horizontal swipe (mouse drag or touch) of more than
// `swipeThrustHold` pixels moves one card, while the finger is still down, once per touch; the
// strip follows the finger until then. While a swipe settles the cards' buttons do not react
// (until 0.2 s after the release).
class CarouselView : public CarouselBase
{
public:
    // Slide to card `value`. No range check.
    void GoToIndexSmooth(int value);
    void SwitchInteractability() { IsInteractable = !IsInteractable; }

    // A swipe has happened since a carousel of this class last started.
    static inline bool isSwiped { false };
    // Swipes are taken.
    bool IsInteractable { true };
    int swipeThrustHold { 30 };

    float dragAmount { 0 };
    float reactivationTime { 0 };
    static constexpr float kReactivationSeconds = 0.2f;

protected:
    void Start() override;
    void Update() override;

private:
    void SetCardButtonsEnabled(bool enabled);
    void SwipeCompleted();
    float PointerX() const;
    bool PointerDown() const;
    bool PointerHeld() const;
    bool PointerUp() const;

    bool canSwipe { false };
    float mousePositionStartX { 0 };
    float mousePositionEndX { 0 };
};
