#pragma once

#include "platform/runtime/Component.h"

namespace engine {

class Object;

// Sizes its object's rectangle to what it holds: with the horizontal fit at PreferredSize, the
// rectangle's width becomes the preferred width of its content each time the fitter is switched
// on and whenever SetLayoutHorizontal runs. The content's preferred width is the sum over the
// active direct children of each one's own: its enabled layout element's preferred width when
// that gives one, else its rectangle's width. The rectangle's x anchors should be equal (a fixed
// width); stretched anchors get the difference as their margin.
//
//   auto& fitter = row.AddComponent<ContentSizeFitter>();
//   fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
class ContentSizeFitter : public Component
{
public:
    enum class FitMode
    {
        Unconstrained,
        PreferredSize,
    };

    // Sizes the rectangle now (nothing when the horizontal fit is Unconstrained).
    void SetLayoutHorizontal();
    static float PreferredWidthOf(const Object& object);

    FitMode horizontalFit { FitMode::Unconstrained };

protected:
    void OnEnable() override { SetLayoutHorizontal(); }
};

} // namespace engine
