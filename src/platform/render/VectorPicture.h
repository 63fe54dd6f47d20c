#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A picture authored as filled shapes, painted in order (later shapes over earlier ones) with
// smooth edges, then turned into a texture once. Coordinates are in a unit box: (0, 0) at the
// top left, (1, 1) at the bottom right, whatever the pixel size; a picture wider than tall uses
// x up to width / height.
//
//   VectorPicture face(128, 128);
//   face.Circle({ 0.5f, 0.5f }, 0.4f, Color::Rgba8(255, 214, 170));
//   face.Circle({ 0.36f, 0.42f }, 0.05f, Color::Black());
//   engine::Sprite sprite = face.ToSprite("face");
class VectorPicture
{
public:
    VectorPicture(int width, int height);

    void Circle(Vector2 centre, float radius, Color color);
    void Ellipse(Vector2 centre, Vector2 radii, Color color);
    // A rectangle with rounded corners of `radius`.
    void RoundRect(Vector2 min, Vector2 max, float radius, Color color);
    // A closed polygon, corners in order (either direction).
    void Polygon(std::vector<Vector2> corners, Color color);
    // A thick line with round ends.
    void Line(Vector2 from, Vector2 to, float thickness, Color color);
    // An arc of the circle from `startDegrees` to `endDegrees` (0 = right, clockwise on screen).
    void Arc(Vector2 centre, float radius, float startDegrees, float endDegrees, float thickness,
             Color color);
    // The band between two circles of one centre.
    void Ring(Vector2 centre, float outer, float inner, Color color);
    // A five-pointed star, one point straight up, its points at `outer` and its notches at `inner`.
    void Star(Vector2 centre, float outer, float inner, Color color);
    // Paints `color` over the box where `inside` holds, each pixel covered by the share of its
    // `samples` x `samples` points inside: for a shape easier said as a test than as a distance.
    void Shape(Vector2 boxMin, Vector2 boxMax, Color color, const std::function<bool(Vector2)>& inside,
               int samples = 3);

    engine::Sprite ToSprite(std::string name) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // Paints `color` where the signed distance (in unit-box units, negative inside) says, over
    // the bounding box given, in unit-box units.
    template <class Distance> void Fill(Vector2 boxMin, Vector2 boxMax, Color color, Distance distance);
    // The pixels of the box, in pixels, clamped to the picture; `margin` in unit-box units.
    struct PixelBox
    {
        int x0, y0, x1, y1;
    };
    PixelBox Pixels(Vector2 boxMin, Vector2 boxMax, float margin) const;
    // `color` over pixel (x, y) at `coverage` (0..1), straight alpha.
    void Blend(int x, int y, Color color, float coverage);

    int m_width;
    int m_height;
    // Straight-alpha RGBA floats, rows from the top.
    std::vector<float> m_pixels;
};

} // namespace engine
