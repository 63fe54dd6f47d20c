#include "platform/render/TriangleFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// What varies across a triangle: colour 0..255 and texel position.
constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;
constexpr int kAlpha = 3;
constexpr int kU = 4;
constexpr int kV = 5;
constexpr int kValues = 6;

struct Corner
{
    float x { 0 };
    float y { 0 };
    float values[kValues] {};
};

// An edge from its upper end whichever triangle it belongs to, so that both triangles of a shared
// edge agree on the pixel it passes in each row.
struct Edge
{
    float topX { 0 };
    float top { 0 };
    float bottom { 0 };
    // Across per unit down; no edge (horizontal) when `bottom` is not below `top`.
    float slope { 0 };

    Edge(const Corner& a, const Corner& b)
    {
        const Corner& upper = a.y < b.y ? a : b;
        const Corner& lower = a.y < b.y ? b : a;
        topX = upper.x;
        top = upper.y;
        bottom = lower.y;
        slope = bottom > top ? (lower.x - upper.x) / (bottom - top) : 0;
    }
    // Rows whose centre lies from the upper end to just above the lower one.
    bool CrossesRow(float row, float& x) const
    {
        if (!(row >= top && row < bottom))
        {
            return false;
        }
        x = topX + (row - top) * slope;
        return true;
    }
};

// x / 255 rounded down, exact for every x a blend of two bytes makes.
inline std::uint32_t Div255(std::uint32_t x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// Straight-alpha "over", without a branch so that a span of it vectorises: exact at both ends
// (alpha 255 gives the colour, 0 leaves what was below).
inline std::uint32_t Over(std::uint32_t below, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                          std::uint32_t alpha)
{
    const std::uint32_t keep = 255 - alpha;
    const auto mix = [&](std::uint32_t over, std::uint32_t under) {
        return Div255(over * alpha + under * keep + 127);
    };
    const std::uint32_t outAlpha = alpha + Div255((below >> 24) * keep + 127);
    return outAlpha << 24 | mix(red, (below >> 16) & 0xFFu) << 16 | mix(green, (below >> 8) & 0xFFu) << 8 |
           mix(blue, below & 0xFFu);
}

// std::ceil and std::floor are calls into the maths library on a plain x86-64 build; a row's set-up
// makes a few of them, and a firework's thin triangles are mostly set-up. Far-off values are held
// to a range an int holds (they only decide rows and columns outside the frame).
inline int CeilToInt(float value)
{
    value = value == value ? std::clamp(value, -1e8f, 1e8f) : 0.0f;
    const int whole = static_cast<int>(value);
    return static_cast<float>(whole) < value ? whole + 1 : whole;
}

inline std::int64_t FloorToFixed(float value)
{
    const double scaled =
        value == value ? std::clamp(static_cast<double>(value) * 65536.0, -1e15, 1e15) : 0.0;
    const auto whole = static_cast<std::int64_t>(scaled);
    return static_cast<double>(whole) > scaled ? whole - 1 : whole;
}

inline int ToByte(float value)
{
    return std::clamp(static_cast<int>(value + 0.5f), 0, 255);
}

struct Span
{
    std::uint32_t* out;
    int count;
    // The values at the first pixel's centre and their step to the next pixel.
    float start[kValues];
    float step[kValues];
};

// Colours stepped along a span in 16.16 fixed point, rounding included: no float conversion per
// pixel (a firework's sparks fade to their tips, so every one of their pixels is shaded).
struct Shading
{
    std::int32_t value[4];
    std::int32_t step[4];

    explicit Shading(const Span& span)
    {
        for (int k = kRed; k <= kAlpha; ++k)
        {
            value[k] =
                static_cast<std::int32_t>(FloorToFixed(std::clamp(span.start[k], -1.0f, 256.0f))) + 0x8000;
            step[k] = static_cast<std::int32_t>(FloorToFixed(std::clamp(span.step[k], -256.0f, 256.0f)));
        }
    }
    int Byte(int k) const { return std::clamp(value[k] >> 16, 0, 255); }
    void Step()
    {
        for (int k = kRed; k <= kAlpha; ++k)
        {
            value[k] += step[k];
        }
    }
};

void FillPlain(const Span& span)
{
    bool flat = true;
    for (int k = kRed; k <= kAlpha; ++k)
    {
        flat = flat && span.step[k] == 0;
    }
    if (flat)
    {
        const int red = ToByte(span.start[kRed]);
        const int green = ToByte(span.start[kGreen]);
        const int blue = ToByte(span.start[kBlue]);
        const int alpha = ToByte(span.start[kAlpha]);
        if (alpha <= 0)
        {
            return;
        }
        for (int i = 0; i < span.count; ++i)
        {
            span.out[i] = Over(span.out[i], red, green, blue, alpha);
        }
        return;
    }
    Shading shading(span);
    std::int32_t red = shading.value[kRed];
    std::int32_t green = shading.value[kGreen];
    std::int32_t blue = shading.value[kBlue];
    std::int32_t alpha = shading.value[kAlpha];
    const auto byte = [](std::int32_t value) {
        return static_cast<std::uint32_t>(std::clamp(value >> 16, 0, 255));
    };
    for (int i = 0; i < span.count; ++i)
    {
        span.out[i] = Over(span.out[i], byte(red), byte(green), byte(blue), byte(alpha));
        red += shading.step[kRed];
        green += shading.step[kGreen];
        blue += shading.step[kBlue];
        alpha += shading.step[kAlpha];
    }
}

void FillTextured(const Span& span, const Texture& texture)
{
    // Texel positions in 16.16 fixed point: a step per pixel without a conversion per pixel.
    const auto fixed = FloorToFixed;
    std::int64_t u = fixed(span.start[kU]);
    std::int64_t v = fixed(span.start[kV]);
    const std::int64_t uStep = fixed(span.step[kU]);
    const std::int64_t vStep = fixed(span.step[kV]);
    const int lastColumn = texture.width - 1;
    const int lastRow = texture.height - 1;
    const std::uint8_t* pixels = texture.pixels.data();
    const size_t pitch = static_cast<size_t>(texture.width) * 4;
    bool flat = true;
    for (int k = kRed; k <= kAlpha; ++k)
    {
        flat = flat && span.step[k] == 0;
    }
    const bool white = flat && ToByte(span.start[kRed]) == 255 && ToByte(span.start[kGreen]) == 255 &&
                       ToByte(span.start[kBlue]) == 255 && ToByte(span.start[kAlpha]) == 255;
    Shading shading(span);
    for (int i = 0; i < span.count; ++i)
    {
        const int column = std::clamp(static_cast<int>(u >> 16), 0, lastColumn);
        const int row = std::clamp(static_cast<int>(v >> 16), 0, lastRow);
        const std::uint8_t* texel =
            pixels + static_cast<size_t>(row) * pitch + static_cast<size_t>(column) * 4;
        if (white)
        {
            if (texel[3] > 0)
            {
                span.out[i] = Over(span.out[i], texel[0], texel[1], texel[2], texel[3]);
            }
        }
        else
        {
            const int alpha = texel[3] * shading.Byte(kAlpha) / 255;
            if (alpha > 0)
            {
                span.out[i] =
                    Over(span.out[i], texel[0] * shading.Byte(kRed) / 255,
                         texel[1] * shading.Byte(kGreen) / 255, texel[2] * shading.Byte(kBlue) / 255, alpha);
            }
            shading.Step();
        }
        u += uStep;
        v += vStep;
    }
}

void FillTriangle(const PixelTarget& target, PixelRect clip, const Corner (&corners)[3],
                  const Texture* texture)
{
    const Corner& a = corners[0];
    const Corner& b = corners[1];
    const Corner& c = corners[2];
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-9f))
    {
        return;
    }
    // Each value as a plane over the screen: its change per pixel across and down.
    float perColumn[kValues];
    float perRow[kValues];
    for (int k = 0; k < kValues; ++k)
    {
        const float ab = b.values[k] - a.values[k];
        const float ac = c.values[k] - a.values[k];
        perColumn[k] = (ab * (c.y - a.y) - ac * (b.y - a.y)) / area;
        perRow[k] = (ac * (b.x - a.x) - ab * (c.x - a.x)) / area;
    }
    const float top = std::min({ a.y, b.y, c.y });
    const float bottom = std::max({ a.y, b.y, c.y });
    const int firstRow = std::max(clip.y, CeilToInt(top - 0.5f));
    const int endRow = std::min(clip.y + clip.height, CeilToInt(bottom - 0.5f));
    const Edge edges[3] = { { a, b }, { b, c }, { c, a } };
    for (int row = firstRow; row < endRow; ++row)
    {
        const float centre = static_cast<float>(row) + 0.5f;
        float crossings[3];
        int count = 0;
        for (const Edge& edge : edges)
        {
            if (edge.CrossesRow(centre, crossings[count]))
            {
                ++count;
            }
        }
        if (count != 2)
        {
            continue;
        }
        const float left = std::min(crossings[0], crossings[1]);
        const float right = std::max(crossings[0], crossings[1]);
        const int firstColumn = std::max(clip.x, CeilToInt(left - 0.5f));
        const int endColumn = std::min(clip.x + clip.width, CeilToInt(right - 0.5f));
        if (endColumn <= firstColumn)
        {
            continue;
        }
        Span span;
        span.out = target.pixels + static_cast<size_t>(row) * static_cast<size_t>(target.pitch) +
                   static_cast<size_t>(firstColumn);
        span.count = endColumn - firstColumn;
        const float dx = static_cast<float>(firstColumn) + 0.5f - a.x;
        const float dy = centre - a.y;
        for (int k = 0; k < kValues; ++k)
        {
            span.start[k] = a.values[k] + perColumn[k] * dx + perRow[k] * dy;
            span.step[k] = perColumn[k];
        }
        if (texture != nullptr)
        {
            FillTextured(span, *texture);
        }
        else
        {
            FillPlain(span);
        }
    }
}

} // namespace

void FillTriangles(const PixelTarget& target, PixelRect clip, std::span<const Vertex> vertices,
                   const Texture* texture)
{
    clip = clip.Intersect({ 0, 0, target.width, target.height });
    if (clip.IsEmpty())
    {
        return;
    }
    if (texture != nullptr && (texture->width <= 0 || texture->height <= 0 ||
                               texture->pixels.size() < static_cast<size_t>(texture->width) *
                                                            static_cast<size_t>(texture->height) * 4))
    {
        return;
    }
    const float width = texture != nullptr ? static_cast<float>(texture->width) : 0;
    const float height = texture != nullptr ? static_cast<float>(texture->height) : 0;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
    {
        Corner corners[3];
        for (int k = 0; k < 3; ++k)
        {
            const Vertex& vertex = vertices[i + static_cast<size_t>(k)];
            corners[k] = { vertex.position.x,
                           vertex.position.y,
                           { vertex.color.r * 255, vertex.color.g * 255, vertex.color.b * 255,
                             vertex.color.a * 255, vertex.uv.x * width, vertex.uv.y * height } };
        }
        FillTriangle(target, clip, corners, texture);
    }
}

} // namespace engine
