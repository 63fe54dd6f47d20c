#pragma once

#include "panel_menu/ObjectTemplate.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/RectTransform.h"

#include <map>
#include <vector>

// What both carousels share: a row of equally wide cards (the carousel's direct children) of
// which one is centred, the others smaller the further they sit from the screen centre, a dot
// per card that marks the centred one, and the eased 0.333 s snap to a card. The scale rule
// measures in screen pixels; positions are in canvas units.
class CarouselBase : public engine::Component
{
public:
    // Jump to card `value` at once. No range check.
    void GoToIndex(int value);

    // --- Laid out by the scene
    engine::Ref<engine::RectTransform> view_window;
    engine::Ref<engine::RectTransform> paginationContainer;
    // A dot; its first child is the "current" mark.
    ObjectTemplate paginationTemplate;
    float image_gap { 30 };

    // --- State
    std::vector<engine::Ref<engine::RectTransform>> images;
    int current_index { 0 };
    float screenPosition { 0 };
    float lastScreenPosition { 0 };
    float image_width { 0 };
    float lerpTimer { 0 };
    float lerpPosition { 0 };

    // Card scale for a card `distancePixels` from the screen centre: 1 at the centre, down to 0.8.
    static float ScaleAt(float distancePixels);
    // The dot mark shows above this scale.
    static constexpr float kMarkScale = 0.95f;
    static constexpr float kSnapSeconds = 0.333f;

protected:
    // Cards, dots and the first layout; `containerWidth` gives the dot row's width for n cards.
    void StartStrip(float (*containerWidth)(float height, float cards));
    // The snap step of one frame.
    void Slide(float deltaSeconds);
    void SlideTo(int index);
    void PlaceAll();
    int CardCount() const { return static_cast<int>(images.size()); }

private:
    void Place(size_t index);

    engine::Ref<engine::RectTransform> _ownRect;
    std::map<engine::Object*, engine::Ref<engine::Object>> paginationCorrespondancies;
};
