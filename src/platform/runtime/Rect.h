#pragma once

#include "platform/runtime/Math.h"

namespace engine {

// An axis-aligned rectangle. On screen: pixels, origin at the bottom left, y up.
struct Rect
{
    float x { 0 };
    float y { 0 };
    float width { 0 };
    float height { 0 };

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return { x, y }; }
    Vector2 Center() const { return { x + width / 2, y + height / 2 }; }
    // Edges at the minimum are inside, edges at the maximum are not.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

enum class AspectFit
{
    // The whole picture shows, with bars beside it where the shapes differ.
    Inside,
    // The frame is covered, the picture cut where the shapes differ.
    Cover,
};

// The rectangle of `aspect` (width / height) centred in `frame` that fits inside it or covers it;
// the frame itself when the frame or the aspect is empty.
Rect FitAspect(Rect frame, float aspect, AspectFit fit);

} // namespace engine
