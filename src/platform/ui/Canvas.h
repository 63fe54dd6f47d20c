#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace engine {

enum class CanvasScaleMode
{
    // One canvas unit is `ScaleFactor()` pixels.
    ConstantPixelSize,
    // The canvas keeps the reference resolution's units, scaled between matching the screen's
    // width (0) and its height (1) logarithmically.
    ScaleWithScreenSize,
};

// The root of a UI tree drawn over the whole screen, after every camera. Its rectangle is the
// screen in canvas units; the UI objects below it are drawn depth-first, children after their
// parent, and canvases by sorting order (equal orders in the order they are found).
//
//   engine::Object& root = scene.CreateObject("Canvas");
//   root.AddComponent<engine::Canvas>().SetScaleWithScreenSize({ 1920, 1080 }, 0.5f);
//   root.AddComponent<engine::EventSystem>();        // one per scene turns input into UI events
//   engine::Object& title = root.CreateChild("Title"); // fills the canvas until a RectTransform places it
class Canvas : public Component
{
public:
    // Listed while enabled, so that each frame finds the canvases without walking the scenes.
    Canvas() { ListWhileEnabled<Canvas>(); }

    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    CanvasScaleMode ScaleMode() const { return m_scaleMode; }
    void SetConstantScale(float scaleFactor)
    {
        m_scaleMode = CanvasScaleMode::ConstantPixelSize;
        m_scaleFactor = scaleFactor;
    }
    // `match` 0 follows the width, 1 the height.
    void SetScaleWithScreenSize(Vector2 referenceResolution, float match)
    {
        m_scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        m_referenceResolution = referenceResolution;
        m_match = match;
    }
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    // Pixels per canvas unit on a screen of this size.
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    int m_sortingOrder { 0 };
    CanvasScaleMode m_scaleMode { CanvasScaleMode::ConstantPixelSize };
    float m_scaleFactor { 1 };
    Vector2 m_referenceResolution { 1280, 720 };
    float m_match { 0 };
};

} // namespace engine
