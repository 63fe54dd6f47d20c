/*
 * Turns a sprite or a plain colour into painter calls. Paint settles the colour, the rectangle and
 * the texture region first; a simple image then goes out as one quad, while a filled one is cut
 * down. Straight fills trim rectangle and region by the same share, and a partial radial fill
 * becomes triangles around the centre. The fill amount is clamped here, at drawing time, so the
 * stored value may lie outside 0..1.
 */
#include "platform/ui/Image.h"

#include "platform/runtime/Rect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Expresses the sprite's pixel region as fractions of its texture: a 64-wide region at x 128 in a
// 256-wide texture gives x 0.5 and width 0.25. Without a texture there is no size to divide by, so
// the unit square stands in.
Rect SpriteUv(const Sprite& sprite)
{
    if (!sprite.HasTexture())
    {
        return { 0, 0, 1, 1 };
    }
    float width = static_cast<float>(sprite.texture->width);
    float height = static_cast<float>(sprite.texture->height);
    return { sprite.x / width, sprite.y / height, sprite.RegionWidth() / width,
             sprite.RegionHeight() / height };
}

// Angles run counterclockwise from the right with y upwards, which puts the middle of the bottom
// edge at -90.
float StartAngleDegrees(FillOrigin origin)
{
    switch (origin)
    {
    case FillOrigin::Bottom:
        return -90;
    case FillOrigin::Right:
        return 0;
    case FillOrigin::Top:
        return 90;
    case FillOrigin::Left:
        return 180;
    }
    return -90;
}

} // namespace

std::vector<Vertex> Image::RadialFill(Rect rect, Rect uv, Color color, float amount, FillOrigin origin,
                                      bool clockwise)
{
    std::vector<Vertex> vertices;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0)
    {
        return vertices;
    }
    // The sweep runs in the unit square around the centre, so half the amount is half the
    // rectangle whatever its aspect. Every origin is an edge's middle, so corners come every
    // 90 degrees from 45 on; between two stops the sweep stays on one edge.
    float sweep = 360 * amount;
    float direction = clockwise ? -1.0f : 1.0f;
    float start = StartAngleDegrees(origin);
    std::vector<float> stops { 0 };
    // An amount of 0.25 sweeps 90 degrees and gives stops 0, 45 and 90, so two triangles. The
    // strict comparison keeps a sweep that ends exactly on a corner from adding an empty triangle.
    for (float corner = 45; corner < sweep; corner += 90)
    {
        stops.push_back(corner);
    }
    stops.push_back(sweep);
    auto corner = [&](float along) {
        float angle = (start + direction * along) * kDegToRad;
        float dx = std::cos(angle);
        float dy = std::sin(angle);
        // Dividing by the larger component pushes the point from the circle out to the square's
        // edge: at 45 degrees both are about 0.707, giving the corner (1, 1). The larger one is
        // never near zero, so the division holds.
        float reach = std::max(std::fabs(dx), std::fabs(dy));
        float nx = (dx / reach + 1) / 2;
        float ny = (dy / reach + 1) / 2;
        return Vertex { { rect.x + nx * rect.width, rect.y + ny * rect.height },
                        color,
                        { uv.x + nx * uv.width, uv.y + (1 - ny) * uv.height } };
    };
    Vertex center { rect.Center(), color, { uv.x + uv.width / 2, uv.y + uv.height / 2 } };
    for (size_t i = 0; i + 1 < stops.size(); ++i)
    {
        vertices.push_back(center);
        vertices.push_back(corner(stops[i]));
        vertices.push_back(corner(stops[i + 1]));
    }
    return vertices;
}

Rect Image::DrawRect(Rect screenRect) const
{
    // The height check also keeps the aspect below from dividing by zero.
    if (!m_preserveAspect || !m_sprite.HasTexture() || m_sprite.RegionHeight() <= 0)
    {
        return screenRect;
    }
    return FitAspect(screenRect,
                     static_cast<float>(m_sprite.RegionWidth()) / static_cast<float>(m_sprite.RegionHeight()),
                     AspectFit::Inside);
}

bool Image::IsOpaqueFill() const
{
    // A texture may have transparent pixels and a filled image may leave part of its rectangle
    // bare, so neither counts as opaque.
    return m_type == ImageType::Simple && !m_sprite.HasTexture() && DrawnColor().A8() == 255;
}

void Image::Paint(Painter& painter, const UiPaint& paint)
{
    Color color = DrawnColor();
    color.a *= paint.alpha;
    if (color.a <= 0)
    {
        return;
    }
    Rect rect = DrawRect(paint.screenRect);
    Rect uv = SpriteUv(m_sprite);
    const std::shared_ptr<const Texture>& texture = m_sprite.HasTexture() ? m_sprite.texture : nullptr;
    if (m_type == ImageType::Simple)
    {
        painter.DrawImage(texture, rect, uv, color);
        return;
    }
    float amount = std::clamp(m_fillAmount, 0.0f, 1.0f);
    if (amount <= 0)
    {
        return;
    }
    switch (m_fillMethod)
    {
    case FillMethod::Horizontal:
    {
        bool fromRight = m_fillOrigin == FillOrigin::Right;
        float shown = rect.width * amount;
        Rect part { fromRight ? rect.XMax() - shown : rect.x, rect.y, shown, rect.height };
        // The region is cut at the same end as the rectangle, so the sprite is uncovered rather
        // than squeezed. A quarter from the right of a 200-wide rectangle at 0 draws 150 to 200
        // with the region's last quarter. An origin other than Right fills from the left.
        Rect partUv { fromRight ? uv.x + uv.width * (1 - amount) : uv.x, uv.y, uv.width * amount, uv.height };
        painter.DrawImage(texture, part, partUv, color);
        break;
    }
    case FillMethod::Vertical:
    {
        bool fromTop = m_fillOrigin == FillOrigin::Top;
        float shown = rect.height * amount;
        Rect part { rect.x, fromTop ? rect.YMax() - shown : rect.y, rect.width, shown };
        // Texture rows run downwards: the bottom of the rectangle is the end of the region.
        Rect partUv { uv.x, fromTop ? uv.y : uv.y + uv.height * (1 - amount), uv.width, uv.height * amount };
        painter.DrawImage(texture, part, partUv, color);
        break;
    }
    case FillMethod::Radial360:
    {
        if (amount >= 1)
        {
            painter.DrawImage(texture, rect, uv, color);
            break;
        }
        std::vector<Vertex> vertices = RadialFill(rect, uv, color, amount, m_fillOrigin, m_fillClockwise);
        painter.DrawTriangles(texture, vertices);
        break;
    }
    }
}

} // namespace engine
