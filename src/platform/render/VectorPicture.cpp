/*
 * Paints shapes on the CPU into a float RGBA buffer. Most shape methods reduce their outline to a
 * signed distance and hand it to Fill, which turns the distance at each pixel centre into
 * coverage; Shape counts sample points instead. Both end in Blend, which alone changes pixels
 * after construction, so the order of calls is the stacking order. Both axes scale by the height,
 * so a circle stays round in a wide picture. ToSprite only reads the buffer, so painting can go on
 * after it.
 */
#include "platform/render/VectorPicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace engine {

namespace {

float Dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

// Projects p onto the segment and clamps to its ends. A segment of no length gives t = 0, the
// distance to a, so Line with equal ends paints a dot instead of dividing by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b)
{
    const Vector2 ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    const float t = lengthSquared > 0 ? std::clamp(Dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0;
    return (p - (a + ab * t)).Length();
}

} // namespace

// Sizes below 1 become 1, which keeps the divisions by height valid. m_pixels is sized from the
// clamped members, so they must stay declared before it. The picture starts fully transparent.
VectorPicture::VectorPicture(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0.0f)
{}

VectorPicture::PixelBox VectorPicture::Pixels(Vector2 boxMin, Vector2 boxMax, float margin) const
{
    const float scale = static_cast<float>(m_height);
    // Bounds are inclusive and rounded outwards: at height 64, x from 0.25 to 0.5 with a margin of
    // 1/64 gives pixels 15 to 33. A box wholly off the picture ends up with its last pixel before
    // its first, so the callers' loops do nothing.
    return { std::max(0, static_cast<int>(std::floor((boxMin.x - margin) * scale))),
             std::max(0, static_cast<int>(std::floor((boxMin.y - margin) * scale))),
             std::min(m_width - 1, static_cast<int>(std::ceil((boxMax.x + margin) * scale))),
             std::min(m_height - 1, static_cast<int>(std::ceil((boxMax.y + margin) * scale))) };
}

void VectorPicture::Blend(int x, int y, Color color, float coverage)
{
    float* out =
        &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    const float a = color.a * coverage;
    // The share of the old pixel that still shows. Half-opaque red over opaque blue gives a = 0.5,
    // keep = 0.5, alpha = 1 and the colour (0.5, 0, 0.5).
    const float keep = out[3] * (1 - a);
    const float alpha = a + keep;
    const float source[3] = { color.r, color.g, color.b };
    for (int c = 0; c < 3; ++c)
    {
        // Dividing by alpha returns to straight colour, so paint on an empty pixel keeps its full
        // hue and only its alpha is low. The test avoids 0 / 0 when both are transparent.
        out[c] = alpha > 0 ? (source[c] * a + out[c] * keep) / alpha : 0;
    }
    out[3] = alpha;
}

template <class Distance>
void VectorPicture::Fill(Vector2 boxMin, Vector2 boxMax, Color color, Distance distance)
{
    const float scale = static_cast<float>(m_height);
    // One pixel in unit-box units: the width of the smooth edge.
    const float pixel = 1.0f / scale;
    // The smooth edge reaches half a pixel beyond the outline; without the margin it could be cut
    // off at the box.
    const PixelBox box = Pixels(boxMin, boxMax, pixel);
    for (int y = box.y0; y <= box.y1; ++y)
    {
        for (int x = box.x0; x <= box.x1; ++x)
        {
            const Vector2 p { (static_cast<float>(x) + 0.5f) / scale,
                              (static_cast<float>(y) + 0.5f) / scale };
            // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel
            // outside. A quarter of a pixel inside gives 0.75.
            const float coverage = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f);
            if (coverage > 0)
            {
                Blend(x, y, color, coverage);
            }
        }
    }
}

void VectorPicture::Shape(Vector2 boxMin, Vector2 boxMax, Color color,
                          const std::function<bool(Vector2)>& inside, int samples)
{
    samples = std::max(samples, 1);
    const float scale = static_cast<float>(m_height);
    const float step = 1.0f / (scale * static_cast<float>(samples));
    // Edge pixels are sampled whole, even where they stick out of the box, so inside must itself
    // reject points beyond the shape.
    const PixelBox box = Pixels(boxMin, boxMax, 0);
    for (int y = box.y0; y <= box.y1; ++y)
    {
        for (int x = box.x0; x <= box.x1; ++x)
        {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
            {
                for (int sx = 0; sx < samples; ++sx)
                {
                    // Sample points sit at the centres of sub-cells: with 3 samples, pixel 2 is
                    // tested at 6.5, 7.5 and 8.5 thirds of a pixel.
                    const Vector2 p { (static_cast<float>(x * samples + sx) + 0.5f) * step,
                                      (static_cast<float>(y * samples + sy) + 0.5f) * step };
                    hits += inside(p) ? 1 : 0;
                }
            }
            if (hits > 0)
            {
                Blend(x, y, color, static_cast<float>(hits) / static_cast<float>(samples * samples));
            }
        }
    }
}

void VectorPicture::Circle(Vector2 centre, float radius, Color color)
{
    Fill(centre - Vector2 { radius, radius }, centre + Vector2 { radius, radius }, color,
         [=](Vector2 p) { return (p - centre).Length() - radius; });
}

void VectorPicture::Ellipse(Vector2 centre, Vector2 radii, Color color)
{
    const float smaller = std::min(radii.x, radii.y);
    Fill(centre - radii, centre + radii, color, [=](Vector2 p) {
        const Vector2 d = p - centre;
        // k is 1 on the outline and grows outwards. Both radii divide here, so they must be above
        // zero.
        const float k = std::sqrt((d.x * d.x) / (radii.x * radii.x) + (d.y * d.y) / (radii.y * radii.y));
        // Close to the true distance near the edge, which is all the smoothing needs.
        return (k - 1) * smaller;
    });
}

void VectorPicture::RoundRect(Vector2 min, Vector2 max, float radius, Color color)
{
    const Vector2 centre = (min + max) * 0.5f;
    const Vector2 half = (max - min) * 0.5f;
    // Capped at half the shorter side, so an oversized radius gives a pill shape.
    const float r = std::min({ radius, half.x, half.y });
    Fill(min, max, color, [=](Vector2 p) {
        // The abs folds all four corners into one; qx and qy are measured from the rectangle
        // shrunk by r on each side.
        const float qx = std::abs(p.x - centre.x) - (half.x - r);
        const float qy = std::abs(p.y - centre.y) - (half.y - r);
        const float outside = Vector2 { std::max(qx, 0.0f), std::max(qy, 0.0f) }.Length();
        // The first term counts beyond the shrunk rectangle, the second within it. With half sides
        // 0.5 and 0.25 and r = 0.125, the centre gives 0 - 0.125 - 0.125 = -0.25, the distance to
        // the nearer side.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

void VectorPicture::Polygon(std::vector<Vector2> corners, Color color)
{
    if (corners.size() < 3)
    {
        return;
    }
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (const Vector2& c : corners)
    {
        lo = { std::min(lo.x, c.x), std::min(lo.y, c.y) };
        hi = { std::max(hi.x, c.x), std::max(hi.y, c.y) };
    }
    Fill(lo, hi, color, [corners = std::move(corners)](Vector2 p) {
        float nearest = 1e9f;
        bool inside = false;
        // j trails i and starts at the last corner, which closes the polygon.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
        {
            const Vector2 a = corners[i];
            const Vector2 b = corners[j];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // Counts edges crossed by a ray to the right; an odd count is inside, so outlines that
            // cross themselves can leave holes. The one-sided comparison counts a corner shared by
            // a rising pair of edges once, and skips level edges, which would divide by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    });
}

void VectorPicture::Line(Vector2 from, Vector2 to, float thickness, Color color)
{
    const float r = thickness / 2;
    const Vector2 lo { std::min(from.x, to.x) - r, std::min(from.y, to.y) - r };
    const Vector2 hi { std::max(from.x, to.x) + r, std::max(from.y, to.y) + r };
    Fill(lo, hi, color, [=](Vector2 p) { return SegmentDistance(p, from, to) - r; });
}

void VectorPicture::Arc(Vector2 centre, float radius, float startDegrees, float endDegrees, float thickness,
                        Color color)
{
    const float r = thickness / 2;
    const float start = startDegrees * std::numbers::pi_v<float> / 180;
    const float end = endDegrees * std::numbers::pi_v<float> / 180;
    const Vector2 extent { radius + r, radius + r };
    Fill(centre - extent, centre + extent, color, [=](Vector2 p) {
        const Vector2 d = p - centre;
        float angle = std::atan2(d.y, d.x);
        // atan2 gives -180 to 180 degrees, so the angle is raised by whole turns to reach the
        // sweep: for an arc from 270 to 360, straight up moves from -90 to 270. It is never
        // lowered, so start should be at least -180.
        while (angle < start)
        {
            angle += 2 * std::numbers::pi_v<float>;
        }
        if (angle <= end)
        {
            return std::abs(d.Length() - radius) - r;
        }
        // Outside the sweep the nearest part is one of the two ends, which gives them round caps.
        const Vector2 a = centre + Vector2 { std::cos(start), std::sin(start) } * radius;
        const Vector2 b = centre + Vector2 { std::cos(end), std::sin(end) } * radius;
        return std::min((p - a).Length(), (p - b).Length()) - r;
    });
}

void VectorPicture::Ring(Vector2 centre, float outer, float inner, Color color)
{
    const float middle = (outer + inner) / 2;
    const float half = (outer - inner) / 2;
    const Vector2 extent { outer, outer };
    // Measured from the circle midway through the band: with outer 0.4 and inner 0.3, a point 0.38
    // from the centre gives 0.03 - 0.05 = -0.02, inside.
    Fill(centre - extent, centre + extent, color,
         [=](Vector2 p) { return std::abs((p - centre).Length() - middle) - half; });
}

void VectorPicture::Star(Vector2 centre, float outer, float inner, Color color)
{
    std::vector<Vector2> corners;
    for (int i = 0; i < 10; ++i)
    {
        const float r = i % 2 == 0 ? outer : inner;
        // Corners are 36 degrees apart, starting at -90, which is up because y points down; even
        // ones are points, odd ones notches.
        const float angle =
            -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        corners.push_back(centre + Vector2 { std::cos(angle), std::sin(angle) } * r);
    }
    Polygon(std::move(corners), color);
}

Sprite VectorPicture::ToSprite(std::string name) const
{
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = m_width;
    texture->height = m_height;
    texture->pixels.reserve(m_pixels.size());
    // Four floats become four bytes in the same order, so rows stay top first. Each call builds a
    // texture of its own.
    for (size_t i = 0; i < m_pixels.size(); i += 4)
    {
        const Color c { m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3] };
        for (uint8_t channel : { c.R8(), c.G8(), c.B8(), c.A8() })
        {
            texture->pixels.push_back(channel);
        }
    }
    return Sprite::Whole(std::move(texture));
}

} // namespace engine
