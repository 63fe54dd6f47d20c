/*
 * Paints a menu's avatars, theme icons, trophies and button symbols in code and hands them out as
 * sprites. Each picture function makes a square Painter, lays shapes on it from back to front and
 * calls Finish, which turns the pixels into a named texture. Shapes are given in fractions of the
 * picture's side, so a drawing doesn't depend on its pixel size. The order of the paint calls is
 * part of the drawing, because a later shape covers an earlier one. The public functions keep
 * their results in function-local statics: the work is done on the first call, and the returned
 * references stay valid until the program ends.
 */
#include "scenes/PanelPictures.h"

#include "platform/media/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace PanelPictures {

namespace {

using engine::Color;

constexpr float kPi = 3.14159265f;
// Samples per pixel along each axis: enough for smooth edges at the sizes drawn.
constexpr int kSamples = 3;

// A position in unit coordinates, with y growing downwards.
struct Point
{
    float x, y;
};

// A picture painted shape by shape in unit coordinates (0..1 across, 0..1 down), each shape's
// edge anti-aliased by supersampling.
class Painter
{
public:
    // The picture starts fully transparent, so whatever no shape touches stays see-through in the
    // sprite. The size must be positive, as Shape divides by it. A size of 200 gives 40,000
    // pixels.
    explicit Painter(int size) : m_size(size), m_pixels(static_cast<size_t>(size * size), Color::Clear()) {}

    // The one routine through which the other shapes reach the pixels. The box limits which pixels
    // are tested and the inside function decides which samples are painted, so a box that is too
    // small cuts the shape off, while one that is too large only costs time. The function is
    // called before Shape returns and is not kept, so it may refer to the caller's locals.
    void Shape(float x0, float y0, float x1, float y1, Color color,
               const std::function<bool(float, float)>& inside)
    {
        // Rounding outwards keeps pixels that the shape only partly covers, and the limits keep
        // Blend's index in range when a shape runs over the picture's edge. A bar from 0.355 to
        // 0.405 in a 64-pixel picture spans 22.72 to 25.92, so pixels 22 to 25 are tested.
        const int px0 = std::max(0, static_cast<int>(std::floor(x0 * m_size)));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0 * m_size)));
        const int px1 = std::min(m_size, static_cast<int>(std::ceil(x1 * m_size)));
        const int py1 = std::min(m_size, static_cast<int>(std::ceil(y1 * m_size)));
        // The distance between samples in unit coordinates, 1/192 for a 64-pixel picture.
        const float step = 1.0f / (static_cast<float>(m_size) * kSamples);
        for (int py = py0; py < py1; ++py)
        {
            for (int px = px0; px < px1; ++px)
            {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                {
                    for (int sx = 0; sx < kSamples; ++sx)
                    {
                        // The half step puts each sample in the middle of its cell, so the nine
                        // are spread evenly over the pixel. For pixel 22 of 64 they lie at 66.5,
                        // 67.5 and 68.5 steps, or about 0.346, 0.352 and 0.357. A bar starting at
                        // 0.355 takes only the last column, three hits of nine, and the pixel is
                        // painted at a third of its strength.
                        const float u = (static_cast<float>(px * kSamples + sx) + 0.5f) * step;
                        const float v = (static_cast<float>(py * kSamples + sy) + 0.5f) * step;
                        hits += inside(u, v) ? 1 : 0;
                    }
                }
                if (hits > 0)
                {
                    Blend(px, py, color, static_cast<float>(hits) / (kSamples * kSamples));
                }
            }
        }
    }
    void Ellipse(float cx, float cy, float rx, float ry, Color color)
    {
        // Dividing by each radius turns the ellipse into a unit circle, which makes one comparison
        // enough. Both radii must be above zero.
        Shape(cx - rx, cy - ry, cx + rx, cy + ry, color, [=](float u, float v) {
            const float dx = (u - cx) / rx;
            const float dy = (v - cy) / ry;
            return dx * dx + dy * dy <= 1;
        });
    }
    void Circle(float cx, float cy, float r, Color color) { Ellipse(cx, cy, r, r, color); }
    // The hole is left unpainted rather than cleared, so whatever was drawn earlier shows through
    // it.
    void Ring(float cx, float cy, float outer, float inner, Color color)
    {
        Shape(cx - outer, cy - outer, cx + outer, cy + outer, color, [=](float u, float v) {
            const float d = std::hypot(u - cx, v - cy);
            return d <= outer && d >= inner;
        });
    }
    // Part of a ring between two angles (radians, 0 to the right, growing clockwise on screen).
    void Arc(float cx, float cy, float outer, float inner, float from, float to, Color color)
    {
        Shape(cx - outer, cy - outer, cx + outer, cy + outer, color, [=](float u, float v) {
            const float d = std::hypot(u - cx, v - cy);
            float a = std::atan2(v - cy, u - cx);
            // atan2 answers between -pi and pi, so angles past pi come back negative and need a
            // full turn added before they can be compared with the range. With a range of 0 to 1.4
            // pi, a point at -0.7 pi becomes 1.3 pi and is painted, while one at -0.5 pi becomes
            // 1.5 pi and is not. This single turn suffices as long as the range starts at -pi or
            // later and covers no more than one turn.
            if (a < from)
            {
                a += 2 * kPi;
            }
            return d <= outer && d >= inner && a >= from && a <= to;
        });
    }
    // The radius may be at most half the shorter side, since std::clamp needs its lower limit not
    // to exceed its upper one.
    void Rect(float x0, float y0, float x1, float y1, Color color, float radius = 0)
    {
        Shape(x0, y0, x1, y1, color, [=](float u, float v) {
            if (u < x0 || u > x1 || v < y0 || v > y1)
            {
                return false;
            }
            // Finds the nearest point of the rectangle shrunk by the radius. Along the straight
            // sides the distance to it stays within the radius, and only in the corners does it
            // grow beyond, which rounds them. With a radius of 0 the nearest point is the sample
            // itself and the distance is 0. The small margin below absorbs rounding error at the
            // edge.
            const float cx = std::clamp(u, x0 + radius, x1 - radius);
            const float cy = std::clamp(v, y0 + radius, y1 - radius);
            return std::hypot(u - cx, v - cy) <= radius + 1e-6f;
        });
    }
    // The outline closes itself from the last point to the first, and may be concave, as the
    // crowns are. The points are held by reference, which works because Shape has finished with
    // them before this call returns.
    void Polygon(const std::vector<Point>& points, Color color)
    {
        // Starts as an inside-out box that the points then stretch. With no points it stays inside
        // out, so Shape tests no pixel and the loop below never sees an empty list.
        float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
        for (const Point& p : points)
        {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        Shape(x0, y0, x1, y1, color, [&points](float u, float v) {
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                const Point& a = points[i];
                const Point& b = points[j];
                // Counts the edges that cross the sample's height to its right; an odd count means
                // inside. Treating one end of an edge as above and the other as not above makes a
                // corner shared by two edges count correctly, and it skips level edges, so the
                // division never has a zero height.
                if ((a.y > v) != (b.y > v) && u < (b.x - a.x) * (v - a.y) / (b.y - a.y) + a.x)
                {
                    inside = !inside;
                }
            }
            return inside;
        });
    }
    // A thick straight stroke with round ends.
    void Line(Point a, Point b, float width, Color color)
    {
        const float half = width / 2;
        Shape(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
              std::max(a.y, b.y) + half, color, [=](float u, float v) {
                  const float dx = b.x - a.x;
                  const float dy = b.y - a.y;
                  // How far along the stroke the nearest point lies, from 0 at a to 1 at b. For a
                  // stroke from (0.25, 0.5) to (0.8, 0.5), a sample at (0.9, 0.5) gives 1.18, held
                  // to 1; it is then 0.1 from the end and falls outside a half width of 0.07.
                  const float t =
                      std::clamp(((u - a.x) * dx + (v - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                  return std::hypot(u - (a.x + t * dx), v - (a.y + t * dy)) <= half;
              });
    }
    void Star(float cx, float cy, float outer, float inner, Color color)
    {
        std::vector<Point> points;
        for (int i = 0; i < 10; ++i)
        {
            // Tips and notches alternate every 36 degrees. Starting at -90 degrees puts the first
            // tip straight up, at (cx, cy - outer), since y grows downwards.
            const float r = i % 2 == 0 ? outer : inner;
            const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
            points.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
        }
        Polygon(points, color);
    }

    // Writes the rows from the top down, four bytes a pixel in the order red, green, blue, alpha,
    // so 160 by 160 pixels give 102,400 bytes. The colours are not multiplied by their alpha. The
    // painter itself is unchanged.
    engine::Sprite Finish(std::string name) const
    {
        auto texture = std::make_shared<engine::Texture>();
        texture->name = std::move(name);
        texture->width = texture->height = m_size;
        texture->pixels.reserve(m_pixels.size() * 4);
        for (const Color& c : m_pixels)
        {
            for (uint8_t channel : { c.R8(), c.G8(), c.B8(), c.A8() })
            {
                texture->pixels.push_back(channel);
            }
        }
        return engine::Sprite::Whole(std::move(texture));
    }

private:
    // Lays a colour over the pixel already there, with coverage scaling the colour's own alpha.
    // There is no range check: Shape has already limited x and y to the picture.
    void Blend(int x, int y, Color color, float coverage)
    {
        Color& d = m_pixels[static_cast<size_t>(y * m_size + x)];
        const float a = color.a * coverage;
        // Half coverage over an empty pixel gives 0.5, and a second half coverage gives 0.5 + 0.5
        // * 0.5 = 0.75. The colours below are weighted by the same shares and divided by this
        // total, so an edge over an empty pixel keeps its full colour instead of darkening. A
        // total of zero is left alone, as it can't be divided by.
        const float outA = a + d.a * (1 - a);
        if (outA <= 0)
        {
            return;
        }
        d.r = (color.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (color.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (color.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    int m_size;
    std::vector<Color> m_pixels;
};

// Colours shared by several pictures. They are set up with this file's other globals, so a picture
// function called from another file's static initialiser may run before they have their values.
const Color kInk = Color::Rgba8(60, 44, 40);
const Color kWhite = Color::White();
const Color kSkin = Color::Rgba8(255, 214, 178);
// Partly transparent, so the cheek tints the skin or fur beneath it. The face must therefore be
// painted before Face is called.
const Color kCheek = Color::Rgba8(255, 150, 150, 150);
const Color kGold = Color::Rgba8(255, 196, 38);
const Color kGoldDark = Color::Rgba8(214, 142, 0);

// Eyes, cheeks and a smile on a face centred at (cx, cy) of radius r.
void Face(Painter& p, float cx, float cy, float r, Color cheek = kCheek)
{
    for (float side : { -1.0f, 1.0f })
    {
        p.Circle(cx + side * r * 0.36f, cy - r * 0.08f, r * 0.11f, kInk);
        // The offset isn't multiplied by side, so both eyes have their glint at the upper right,
        // as if lit from one direction.
        p.Circle(cx + side * r * 0.36f + r * 0.04f, cy - r * 0.12f, r * 0.04f, kWhite);
        p.Circle(cx + side * r * 0.55f, cy + r * 0.22f, r * 0.13f, cheek);
    }
    // The angles run from 45 to 135 degrees, centred on straight down, which makes the arc curve
    // upwards at its ends.
    p.Arc(cx, cy + r * 0.12f, r * 0.36f, r * 0.27f, 0.25f * kPi, 0.75f * kPi, kInk);
}

engine::Sprite Mermaid()
{
    Painter p(160);
    const Color hair = Color::Rgba8(230, 70, 60);
    // The hair goes down first and the skin over it, leaving a frame of hair; the flatter ellipse
    // after the skin then becomes the fringe.
    p.Ellipse(0.5f, 0.52f, 0.4f, 0.42f, hair);
    p.Rect(0.12f, 0.5f, 0.88f, 0.95f, hair, 0.12f);
    p.Circle(0.5f, 0.5f, 0.3f, kSkin);
    p.Ellipse(0.5f, 0.27f, 0.3f, 0.12f, hair);
    Face(p, 0.5f, 0.52f, 0.3f);
    p.Star(0.74f, 0.25f, 0.09f, 0.04f, Color::Rgba8(255, 140, 60));
    p.Ellipse(0.38f, 0.9f, 0.1f, 0.06f, Color::Rgba8(150, 90, 200));
    p.Ellipse(0.62f, 0.9f, 0.1f, 0.06f, Color::Rgba8(150, 90, 200));
    return p.Finish("avatar-mermaid");
}

engine::Sprite PirateBaby()
{
    Painter p(160);
    p.Circle(0.5f, 0.55f, 0.34f, kSkin);
    const Color bandana = Color::Rgba8(220, 40, 50);
    // An ellipse cut off level at 0.42, for which there is no ready-made shape. It spans 0.14 to
    // 0.86 across and starts at 0.18, so it fits inside the box given.
    p.Shape(0.12f, 0.18f, 0.88f, 0.45f, bandana, [](float u, float v) {
        const float dx = (u - 0.5f) / 0.36f;
        const float dy = (v - 0.5f) / 0.32f;
        return dx * dx + dy * dy <= 1 && v < 0.42f;
    });
    for (Point dot : { Point { 0.35f, 0.3f }, Point { 0.5f, 0.24f }, Point { 0.65f, 0.3f } })
    {
        p.Circle(dot.x, dot.y, 0.03f, kWhite);
    }
    p.Polygon({ { 0.82f, 0.34f }, { 0.96f, 0.28f }, { 0.94f, 0.44f } }, bandana);
    Face(p, 0.5f, 0.6f, 0.3f);
    p.Circle(0.5f, 0.8f, 0.06f, Color::Rgba8(90, 170, 230));
    p.Circle(0.5f, 0.8f, 0.025f, kWhite);
    return p.Finish("avatar-pirate-baby");
}

engine::Sprite King()
{
    Painter p(160);
    const Color beard = Color::Rgba8(150, 90, 50);
    // The larger beard lies behind the head and shows only around the jaw; the smaller one is
    // painted over the chin, just below the smile.
    p.Ellipse(0.5f, 0.7f, 0.3f, 0.24f, beard);
    p.Circle(0.5f, 0.55f, 0.28f, kSkin);
    p.Ellipse(0.5f, 0.74f, 0.17f, 0.08f, beard);
    Face(p, 0.5f, 0.53f, 0.28f);
    p.Polygon({ { 0.24f, 0.34f },
                { 0.24f, 0.12f },
                { 0.37f, 0.24f },
                { 0.5f, 0.06f },
                { 0.63f, 0.24f },
                { 0.76f, 0.12f },
                { 0.76f, 0.34f } },
              kGold);
    p.Rect(0.24f, 0.3f, 0.76f, 0.36f, kGoldDark);
    p.Circle(0.5f, 0.22f, 0.035f, Color::Rgba8(220, 30, 60));
    return p.Finish("avatar-king");
}

engine::Sprite Monkey()
{
    Painter p(160);
    const Color fur = Color::Rgba8(150, 95, 55);
    const Color light = Color::Rgba8(240, 200, 160);
    // Both parts of the ears come before the head, which then covers their inner sides.
    p.Circle(0.17f, 0.48f, 0.12f, fur);
    p.Circle(0.83f, 0.48f, 0.12f, fur);
    p.Circle(0.17f, 0.48f, 0.07f, light);
    p.Circle(0.83f, 0.48f, 0.07f, light);
    p.Circle(0.5f, 0.5f, 0.34f, fur);
    p.Ellipse(0.39f, 0.45f, 0.13f, 0.15f, light);
    p.Ellipse(0.61f, 0.45f, 0.13f, 0.15f, light);
    p.Ellipse(0.5f, 0.64f, 0.22f, 0.15f, light);
    Face(p, 0.5f, 0.5f, 0.3f, Color::Rgba8(230, 120, 110, 120));
    p.Circle(0.46f, 0.58f, 0.018f, kInk);
    p.Circle(0.54f, 0.58f, 0.018f, kInk);
    return p.Finish("avatar-monkey");
}

engine::Sprite Princess()
{
    Painter p(160);
    const Color hair = Color::Rgba8(250, 200, 70);
    p.Ellipse(0.5f, 0.55f, 0.4f, 0.4f, hair);
    p.Rect(0.1f, 0.55f, 0.9f, 0.92f, hair, 0.1f);
    p.Circle(0.5f, 0.55f, 0.29f, kSkin);
    p.Ellipse(0.5f, 0.32f, 0.3f, 0.1f, hair);
    Face(p, 0.5f, 0.56f, 0.29f);
    const Color tiara = Color::Rgba8(240, 110, 180);
    // The tiara comes after the hair so that its points stand in front.
    p.Polygon({ { 0.33f, 0.27f },
                { 0.38f, 0.14f },
                { 0.44f, 0.22f },
                { 0.5f, 0.08f },
                { 0.56f, 0.22f },
                { 0.62f, 0.14f },
                { 0.67f, 0.27f } },
              tiara);
    p.Circle(0.5f, 0.18f, 0.03f, kWhite);
    return p.Finish("avatar-princess");
}

engine::Sprite PirateDad()
{
    Painter p(160);
    const Color beard = Color::Rgba8(70, 45, 35);
    p.Ellipse(0.5f, 0.72f, 0.3f, 0.22f, beard);
    p.Circle(0.5f, 0.56f, 0.28f, kSkin);
    p.Ellipse(0.5f, 0.76f, 0.16f, 0.07f, beard);
    Face(p, 0.5f, 0.55f, 0.28f);
    // The patch over the right eye, with its band.
    p.Line({ 0.25f, 0.38f }, { 0.78f, 0.58f }, 0.025f, kInk);
    // Has to follow Face: the right eye sits at about (0.60, 0.53) with a radius of 0.03, so the
    // patch hides it completely, and the band runs through the patch's middle.
    p.Ellipse(0.6f, 0.52f, 0.08f, 0.07f, kInk);
    const Color hat = Color::Rgba8(40, 40, 55);
    p.Polygon({ { 0.12f, 0.36f },
                { 0.22f, 0.16f },
                { 0.5f, 0.08f },
                { 0.78f, 0.16f },
                { 0.88f, 0.36f },
                { 0.5f, 0.3f } },
              hat);
    p.Circle(0.5f, 0.2f, 0.05f, kWhite);
    p.Rect(0.47f, 0.22f, 0.53f, 0.27f, kWhite);
    return p.Finish("avatar-pirate-dad");
}

engine::Sprite Ship()
{
    Painter p(200);
    const Color sea = Color::Rgba8(80, 170, 230);
    p.Ellipse(0.5f, 0.92f, 0.48f, 0.08f, sea);
    p.Line({ 0.5f, 0.12f }, { 0.5f, 0.72f }, 0.03f, Color::Rgba8(110, 70, 40));
    p.Polygon({ { 0.53f, 0.16f }, { 0.84f, 0.6f }, { 0.53f, 0.6f } }, kWhite);
    p.Polygon({ { 0.47f, 0.24f }, { 0.2f, 0.62f }, { 0.47f, 0.62f } }, Color::Rgba8(245, 240, 225));
    p.Polygon({ { 0.5f, 0.08f }, { 0.66f, 0.12f }, { 0.5f, 0.16f } }, Color::Rgba8(30, 30, 40));
    // The hull follows the sea and the mast, so it sits in the water and hides the mast's foot.
    p.Polygon({ { 0.1f, 0.68f }, { 0.9f, 0.68f }, { 0.76f, 0.88f }, { 0.24f, 0.88f } },
              Color::Rgba8(150, 90, 45));
    p.Rect(0.12f, 0.68f, 0.88f, 0.72f, Color::Rgba8(110, 60, 30));
    for (float x : { 0.35f, 0.5f, 0.65f })
    {
        p.Circle(x, 0.78f, 0.03f, Color::Rgba8(250, 220, 130));
    }
    return p.Finish("theme-pirate-ship");
}

engine::Sprite Chest()
{
    Painter p(200);
    const Color wood = Color::Rgba8(160, 95, 45);
    p.Rect(0.15f, 0.45f, 0.85f, 0.85f, wood, 0.04f);
    // The lower half of the lid's ellipse falls over the box; the strip painted next marks the
    // seam between them.
    p.Ellipse(0.5f, 0.45f, 0.35f, 0.2f, Color::Rgba8(180, 110, 55));
    p.Rect(0.15f, 0.45f, 0.85f, 0.5f, kGoldDark);
    for (float x : { 0.25f, 0.75f })
    {
        p.Rect(x - 0.03f, 0.26f, x + 0.03f, 0.85f, kGoldDark);
    }
    p.Rect(0.44f, 0.5f, 0.56f, 0.64f, kGold, 0.02f);
    p.Circle(0.5f, 0.56f, 0.02f, kInk);
    for (Point coin : { Point { 0.3f, 0.9f }, Point { 0.7f, 0.91f }, Point { 0.86f, 0.88f } })
    {
        p.Ellipse(coin.x, coin.y, 0.06f, 0.035f, kGold);
    }
    return p.Finish("theme-pirate-chest");
}

engine::Sprite Parrot()
{
    Painter p(200);
    const Color red = Color::Rgba8(225, 45, 45);
    p.Polygon({ { 0.42f, 0.7f }, { 0.3f, 0.97f }, { 0.5f, 0.8f } }, Color::Rgba8(40, 110, 220));
    p.Ellipse(0.5f, 0.56f, 0.2f, 0.28f, red);
    p.Ellipse(0.56f, 0.58f, 0.12f, 0.2f, Color::Rgba8(60, 170, 80));
    p.Circle(0.48f, 0.28f, 0.16f, red);
    p.Circle(0.44f, 0.24f, 0.06f, kWhite);
    p.Circle(0.43f, 0.24f, 0.03f, kInk);
    p.Polygon({ { 0.58f, 0.22f }, { 0.76f, 0.3f }, { 0.6f, 0.4f } }, Color::Rgba8(250, 200, 60));
    p.Rect(0.2f, 0.82f, 0.8f, 0.86f, Color::Rgba8(120, 75, 40), 0.02f);
    return p.Finish("theme-pirate-parrot");
}

engine::Sprite Castle()
{
    Painter p(200);
    const Color stone = Color::Rgba8(170, 175, 195);
    const Color dark = Color::Rgba8(120, 125, 150);
    p.Rect(0.22f, 0.45f, 0.78f, 0.9f, stone);
    for (float x : { 0.1f, 0.7f })
    {
        p.Rect(x, 0.3f, x + 0.2f, 0.9f, dark);
        p.Polygon({ { x - 0.02f, 0.3f }, { x + 0.1f, 0.1f }, { x + 0.22f, 0.3f } },
                  Color::Rgba8(80, 110, 210));
    }
    // Draws five battlements, at 0.24, 0.35, 0.46, 0.57 and 0.68; the next would be at 0.79. The
    // last start is well short of the limit, so the rounding error of adding floats can't change
    // the count.
    for (float x = 0.24f; x < 0.7f; x += 0.11f)
    {
        p.Rect(x, 0.38f, x + 0.07f, 0.46f, stone);
    }
    p.Rect(0.42f, 0.65f, 0.58f, 0.9f, Color::Rgba8(110, 70, 40), 0.08f);
    p.Line({ 0.5f, 0.2f }, { 0.5f, 0.38f }, 0.015f, kInk);
    p.Polygon({ { 0.5f, 0.2f }, { 0.62f, 0.24f }, { 0.5f, 0.28f } }, Color::Rgba8(230, 60, 80));
    return p.Finish("theme-kingdom-castle");
}

engine::Sprite Crown()
{
    Painter p(200);
    p.Polygon({ { 0.15f, 0.75f },
                { 0.12f, 0.3f },
                { 0.32f, 0.5f },
                { 0.5f, 0.2f },
                { 0.68f, 0.5f },
                { 0.88f, 0.3f },
                { 0.85f, 0.75f } },
              kGold);
    p.Rect(0.15f, 0.68f, 0.85f, 0.8f, kGoldDark, 0.02f);
    // The gems sit on the crown's three upper tips, so these points must move along with the
    // outline above.
    for (Point gem : { Point { 0.12f, 0.3f }, Point { 0.5f, 0.2f }, Point { 0.88f, 0.3f } })
    {
        p.Circle(gem.x, gem.y, 0.045f, Color::Rgba8(230, 40, 80));
    }
    p.Circle(0.5f, 0.58f, 0.06f, Color::Rgba8(60, 130, 230));
    return p.Finish("theme-kingdom-crown");
}

engine::Sprite Shield()
{
    Painter p(200);
    p.Polygon({ { 0.2f, 0.15f }, { 0.8f, 0.15f }, { 0.8f, 0.5f }, { 0.5f, 0.92f }, { 0.2f, 0.5f } },
              Color::Rgba8(60, 100, 200));
    // Covers the right half of the full shield already painted, so the two halves meet without a
    // gap between them.
    p.Polygon({ { 0.5f, 0.15f }, { 0.8f, 0.15f }, { 0.8f, 0.5f }, { 0.5f, 0.92f } },
              Color::Rgba8(220, 60, 70));
    p.Star(0.5f, 0.45f, 0.16f, 0.07f, kGold);
    return p.Finish("theme-kingdom-shield");
}

engine::Sprite Lion()
{
    Painter p(200);
    const Color mane = Color::Rgba8(215, 120, 40);
    // Twelve tufts, 30 degrees apart on a circle of radius 0.3. Neighbours are about 0.16 apart
    // and 0.28 wide, so they overlap into a closed mane, and the head then fills the middle.
    for (int i = 0; i < 12; ++i)
    {
        const float a = static_cast<float>(i) * kPi / 6;
        p.Circle(0.5f + 0.3f * std::cos(a), 0.52f + 0.3f * std::sin(a), 0.14f, mane);
    }
    p.Circle(0.5f, 0.52f, 0.3f, Color::Rgba8(250, 195, 80));
    p.Circle(0.3f, 0.3f, 0.07f, Color::Rgba8(250, 195, 80));
    p.Circle(0.7f, 0.3f, 0.07f, Color::Rgba8(250, 195, 80));
    Face(p, 0.5f, 0.5f, 0.3f, Color::Rgba8(240, 140, 90, 140));
    p.Polygon({ { 0.45f, 0.56f }, { 0.55f, 0.56f }, { 0.5f, 0.62f } }, kInk);
    return p.Finish("theme-animal-lion");
}

engine::Sprite Paw()
{
    Painter p(200);
    const Color pad = Color::Rgba8(150, 90, 60);
    p.Ellipse(0.5f, 0.64f, 0.22f, 0.18f, pad);
    p.Ellipse(0.25f, 0.42f, 0.08f, 0.11f, pad);
    p.Ellipse(0.41f, 0.3f, 0.08f, 0.11f, pad);
    p.Ellipse(0.59f, 0.3f, 0.08f, 0.11f, pad);
    p.Ellipse(0.75f, 0.42f, 0.08f, 0.11f, pad);
    return p.Finish("theme-animal-paw");
}

engine::Sprite Butterfly()
{
    Painter p(200);
    p.Ellipse(0.3f, 0.36f, 0.2f, 0.18f, Color::Rgba8(240, 90, 160));
    p.Ellipse(0.7f, 0.36f, 0.2f, 0.18f, Color::Rgba8(240, 90, 160));
    p.Ellipse(0.33f, 0.66f, 0.15f, 0.14f, Color::Rgba8(130, 90, 230));
    p.Ellipse(0.67f, 0.66f, 0.15f, 0.14f, Color::Rgba8(130, 90, 230));
    p.Circle(0.3f, 0.36f, 0.06f, kGold);
    p.Circle(0.7f, 0.36f, 0.06f, kGold);
    // The body comes after the wings and hides the line where the upper pair meets.
    p.Ellipse(0.5f, 0.52f, 0.045f, 0.3f, kInk);
    p.Line({ 0.48f, 0.24f }, { 0.4f, 0.1f }, 0.015f, kInk);
    p.Line({ 0.52f, 0.24f }, { 0.6f, 0.1f }, 0.015f, kInk);
    return p.Finish("theme-animal-butterfly");
}

// Draws the cup common to all the trophies and then lets emblem paint on its front. The emblem is
// called before this function returns, so a lambda passed here may capture the caller's locals by
// reference.
engine::Sprite Trophy(Color cup, Color rim, const std::function<void(Painter&)>& emblem, std::string name)
{
    Painter p(160);
    p.Ring(0.22f, 0.36f, 0.14f, 0.09f, rim);
    p.Ring(0.78f, 0.36f, 0.14f, 0.09f, rim);
    // The lower half of an ellipse centred on the cup's rim. It ends at 0.14 + 0.52 = 0.66, so the
    // stem, which starts at 0.64, overlaps it. The cup also covers the inner part of each ring,
    // leaving two handles.
    p.Shape(0.2f, 0.14f, 0.8f, 0.7f, cup, [](float u, float v) {
        const float dx = (u - 0.5f) / 0.3f;
        const float dy = (v - 0.14f) / 0.52f;
        return v >= 0.14f && dx * dx + dy * dy <= 1;
    });
    p.Rect(0.44f, 0.64f, 0.56f, 0.8f, rim);
    p.Rect(0.3f, 0.8f, 0.7f, 0.9f, rim, 0.02f);
    emblem(p);
    return p.Finish(std::move(name));
}

} // namespace

// The order of the list is what a caller's index refers to, so moving an entry changes which
// avatar an index means.
const std::vector<engine::Sprite>& Avatars()
{
    static const std::vector<engine::Sprite> avatars { Mermaid(), PirateBaby(), King(),
                                                       Monkey(),  Princess(),   PirateDad() };
    return avatars;
}

// Holds six colours, the same number as Avatars has pictures.
const std::vector<engine::Color>& AvatarColours()
{
    static const std::vector<engine::Color> colours {
        Color::Rgba8(120, 215, 205), Color::Rgba8(255, 220, 120), Color::Rgba8(180, 160, 245),
        Color::Rgba8(170, 225, 130), Color::Rgba8(255, 180, 210), Color::Rgba8(140, 190, 250),
    };
    return colours;
}

// Theme 1 is the kingdom and 2 the animals; any other number, negative ones included, gives the
// pirates. The first call paints all nine icons, whichever theme is asked for.
const std::vector<engine::Sprite>& ThemeIcons(int theme)
{
    static const std::vector<engine::Sprite> pirate { Ship(), Chest(), Parrot() };
    static const std::vector<engine::Sprite> kingdom { Castle(), Crown(), Shield() };
    static const std::vector<engine::Sprite> animal { Lion(), Paw(), Butterfly() };
    return theme == 1 ? kingdom : theme == 2 ? animal : pirate;
}

const engine::Sprite& Star()
{
    static const engine::Sprite star = [] {
        Painter p(96);
        // The centre is a little below the middle because a star reaches less far down than up.
        // The tip is at 0.54 - 0.48 = 0.06 and the lower points at about 0.54 + 0.39 = 0.93, which
        // leaves similar margins. The smaller star on top turns the dark one into an outline.
        p.Star(0.5f, 0.54f, 0.48f, 0.22f, kGoldDark);
        p.Star(0.5f, 0.54f, 0.4f, 0.18f, kGold);
        return p.Finish("star");
    }();
    return star;
}

// Has the same size and outline as Star, so one can replace the other without a shift.
const engine::Sprite& EmptyStar()
{
    static const engine::Sprite star = [] {
        Painter p(96);
        p.Star(0.5f, 0.54f, 0.48f, 0.22f, Color::Rgba8(170, 160, 150));
        p.Star(0.5f, 0.54f, 0.4f, 0.18f, Color::Rgba8(235, 230, 222));
        return p.Finish("star-empty");
    }();
    return star;
}

const engine::Sprite& Lock()
{
    static const engine::Sprite lock = [] {
        Painter p(96);
        // The body painted next covers the ring's lower part, leaving the upper part as the
        // shackle.
        p.Ring(0.5f, 0.4f, 0.24f, 0.15f, Color::Rgba8(150, 155, 170));
        p.Rect(0.2f, 0.42f, 0.8f, 0.9f, Color::Rgba8(245, 180, 40), 0.08f);
        p.Circle(0.5f, 0.6f, 0.07f, kInk);
        p.Rect(0.47f, 0.6f, 0.53f, 0.76f, kInk);
        return p.Finish("lock");
    }();
    return lock;
}

// The three theme trophies come first, in the order of ThemeIcons' numbers 0, 1 and 2, followed by
// those for the first lesson, ten lessons and all lessons. A new one added anywhere but at the end
// shifts the indices after it.
const std::vector<engine::Sprite>& Trophies()
{
    static const std::vector<engine::Sprite> trophies = [] {
        const Color ribbon = Color::Rgba8(230, 60, 70);
        std::vector<engine::Sprite> list;
        list.push_back(Trophy(
            kGold, kGoldDark, [](Painter& p) { p.Circle(0.5f, 0.36f, 0.1f, kWhite); }, "trophy-pirate"));
        list.push_back(Trophy(
            kGold, kGoldDark,
            [](Painter& p) {
                p.Polygon({ { 0.38f, 0.44f },
                            { 0.37f, 0.28f },
                            { 0.44f, 0.35f },
                            { 0.5f, 0.24f },
                            { 0.56f, 0.35f },
                            { 0.63f, 0.28f },
                            { 0.62f, 0.44f } },
                          kWhite);
            },
            "trophy-kingdom"));
        list.push_back(Trophy(
            kGold, kGoldDark,
            [](Painter& p) {
                p.Ellipse(0.5f, 0.42f, 0.08f, 0.06f, kWhite);
                for (float x : { 0.4f, 0.47f, 0.53f, 0.6f })
                {
                    p.Circle(x, 0.31f, 0.03f, kWhite);
                }
            },
            "trophy-animal"));
        const Color silver = Color::Rgba8(200, 210, 225);
        const Color silverDark = Color::Rgba8(140, 150, 170);
        list.push_back(Trophy(
            silver, silverDark, [&](Painter& p) { p.Star(0.5f, 0.36f, 0.12f, 0.05f, ribbon); },
            "trophy-first-lesson"));
        list.push_back(Trophy(
            silver, silverDark,
            [&](Painter& p) {
                p.Star(0.42f, 0.36f, 0.09f, 0.04f, ribbon);
                p.Star(0.58f, 0.36f, 0.09f, 0.04f, ribbon);
            },
            "trophy-ten-lessons"));
        list.push_back(Trophy(
            kGold, kGoldDark,
            [&](Painter& p) {
                p.Star(0.36f, 0.38f, 0.08f, 0.035f, ribbon);
                p.Star(0.5f, 0.3f, 0.08f, 0.035f, ribbon);
                p.Star(0.64f, 0.38f, 0.08f, 0.035f, ribbon);
            },
            "trophy-all-lessons"));
        return list;
    }();
    return trophies;
}

// Goes through Trophy as well, so it has the same outline as the trophies in the list, in pale
// greys.
const engine::Sprite& TrophyToWin()
{
    static const engine::Sprite trophy = Trophy(
        Color::Rgba8(215, 212, 208), Color::Rgba8(175, 170, 165),
        [](Painter& p) { p.Circle(0.5f, 0.36f, 0.08f, Color::Rgba8(175, 170, 165)); }, "trophy-to-win");
    return trophy;
}

const engine::Sprite& Pencil()
{
    static const engine::Sprite pencil = [] {
        Painter p(64);
        p.Line({ 0.25f, 0.75f }, { 0.75f, 0.25f }, 0.18f, Color::Rgba8(250, 190, 50));
        p.Polygon({ { 0.14f, 0.86f }, { 0.2f, 0.62f }, { 0.38f, 0.8f } }, kInk);
        // Painted last so that it covers the round end of the pencil's body.
        p.Line({ 0.72f, 0.28f }, { 0.8f, 0.2f }, 0.18f, Color::Rgba8(240, 110, 130));
        return p.Finish("pencil");
    }();
    return pencil;
}

const engine::Sprite& Bin()
{
    static const engine::Sprite bin = [] {
        Painter p(64);
        p.Rect(0.25f, 0.32f, 0.75f, 0.88f, Color::Rgba8(230, 80, 80), 0.06f);
        p.Rect(0.18f, 0.2f, 0.82f, 0.3f, Color::Rgba8(200, 60, 60), 0.03f);
        p.Rect(0.4f, 0.12f, 0.6f, 0.2f, Color::Rgba8(200, 60, 60), 0.02f);
        for (float x : { 0.38f, 0.5f, 0.62f })
        {
            p.Rect(x - 0.025f, 0.42f, x + 0.025f, 0.78f, kWhite);
        }
        return p.Finish("bin");
    }();
    return bin;
}

const engine::Sprite& ArrowLeft()
{
    static const engine::Sprite arrow = [] {
        Painter p(64);
        // All three strokes start at the arrow's tip, where their round ends merge into one smooth
        // point.
        p.Line({ 0.25f, 0.5f }, { 0.8f, 0.5f }, 0.14f, kWhite);
        p.Line({ 0.25f, 0.5f }, { 0.5f, 0.25f }, 0.14f, kWhite);
        p.Line({ 0.25f, 0.5f }, { 0.5f, 0.75f }, 0.14f, kWhite);
        return p.Finish("arrow-left");
    }();
    return arrow;
}

// The mirror image of ArrowLeft: x values of 0.25 and 0.8 there become 0.75 and 0.2 here.
const engine::Sprite& ArrowRight()
{
    static const engine::Sprite arrow = [] {
        Painter p(64);
        p.Line({ 0.2f, 0.5f }, { 0.75f, 0.5f }, 0.14f, kWhite);
        p.Line({ 0.75f, 0.5f }, { 0.5f, 0.25f }, 0.14f, kWhite);
        p.Line({ 0.75f, 0.5f }, { 0.5f, 0.75f }, 0.14f, kWhite);
        return p.Finish("arrow-right");
    }();
    return arrow;
}

const engine::Sprite& Door()
{
    static const engine::Sprite door = [] {
        Painter p(64);
        p.Rect(0.22f, 0.12f, 0.62f, 0.9f, Color::Rgba8(150, 95, 55), 0.04f);
        p.Circle(0.53f, 0.52f, 0.04f, kGold);
        p.Line({ 0.66f, 0.5f }, { 0.92f, 0.5f }, 0.09f, kWhite);
        p.Line({ 0.92f, 0.5f }, { 0.8f, 0.38f }, 0.09f, kWhite);
        p.Line({ 0.92f, 0.5f }, { 0.8f, 0.62f }, 0.09f, kWhite);
        return p.Finish("door");
    }();
    return door;
}

const engine::Sprite& Spinner()
{
    static const engine::Sprite spinner = [] {
        Painter p(96);
        p.Ring(0.5f, 0.5f, 0.45f, 0.33f, Color::Rgba8(255, 255, 255, 70));
        // Covers 252 degrees clockwise from the right, leaving the faint full ring visible in the
        // remaining 108. Both are centred on the picture, so turning it about its middle keeps the
        // ring in place.
        p.Arc(0.5f, 0.5f, 0.45f, 0.33f, 0, 1.4f * kPi, kGold);
        return p.Finish("spinner");
    }();
    return spinner;
}

} // namespace PanelPictures
