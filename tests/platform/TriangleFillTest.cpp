#include "platform/render/TriangleFill.h"

#include "DrawingFixtures.h"
#include "platform/render/RenderDevice.h"
#include "platform/testing/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using engine::Color;
using engine::RenderDevice;
using engine::Texture;
using engine::Vertex;

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// The left half clear and the rest half see-through, or opaque throughout.
std::shared_ptr<Texture> Pattern(int width, int height, bool seeThrough)
{
    return seeThrough ? sgtest::PatternWithLeftHalf(width, height, 0, 140) : sgtest::Pattern(width, height);
}

// A quad of two triangles sharing the diagonal from `a` to `c`.
void Quad(std::vector<Vertex>& out, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c,
          engine::Vector2 d, Color color)
{
    const Vertex corners[4] = {
        { a, color, { 0, 1 } }, { b, color, { 1, 1 } }, { c, color, { 1, 0 } }, { d, color, { 0, 0 } }
    };
    for (int i : { 0, 1, 2, 0, 2, 3 })
    {
        out.push_back(corners[i]);
    }
}

struct TriangleCase
{
    const char* name;
    std::vector<Vertex> vertices;
    std::shared_ptr<Texture> texture;
    // Empty: the whole target.
    engine::Rect clip {};
};

std::ostream& operator<<(std::ostream& out, const TriangleCase& c)
{
    return out << c.name;
}

Texture Draw(const TriangleCase& c, bool direct)
{
    return sgtest::DrawBetweenFills(kWidth, kHeight, direct, [&](RenderDevice& device) {
        device.SetClip(c.clip);
        device.DrawTriangles(c.texture, c.vertices);
    });
}

class TriangleFillTest : public ::testing::TestWithParam<TriangleCase>
{};

// Drawn straight, triangles look as the renderer draws them: the same colours inside, edges at
// most a pixel apart. Pixels further apart than a rounding are counted; only a thin seam of
// them along the edges is allowed.
TEST_P(TriangleFillTest, LooksAsTheRendererDrawsIt)
{
    const TriangleCase& c = GetParam();
    Texture renderer = Draw(c, false);
    Texture direct = Draw(c, true);
    Texture background = Draw({ "nothing", {}, nullptr }, false);
    const int drawn = engine::testing::Screenshot::Compare(renderer, background, 0).differingPixels;
    ASSERT_GT(drawn, 0) << "the case draws nothing";
    engine::testing::ImageDifference difference = engine::testing::Screenshot::Compare(direct, renderer, 3);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_LE(difference.differingPixels, 2 + drawn / 25)
        << "of " << drawn << " drawn pixels; largest channel difference " << difference.largestChannelDelta;
}

std::vector<Vertex> QuadOf(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 d,
                           Color color = Color::White())
{
    std::vector<Vertex> out;
    Quad(out, a, b, c, d, color);
    return out;
}

std::vector<Vertex> Sparks()
{
    std::vector<Vertex> out;
    for (int i = 0; i < 60; ++i)
    {
        float x = 5.37f + static_cast<float>((i * 37) % 85);
        float y = 4.21f + static_cast<float>((i * 23) % 55);
        float size = 1.2f + static_cast<float>(i % 4) * 0.9f;
        Quad(out, { x, y }, { x + size, y + 0.3f }, { x + size, y + size }, { x - 0.2f, y + size },
             { 1, 0.8f, 0.2f, 0.3f + static_cast<float>(i % 5) * 0.15f });
    }
    return out;
}

std::vector<Vertex> Shaded()
{
    return { { { 10, 5 }, { 1, 0, 0, 1 }, {} },
             { { 85, 20 }, { 0, 1, 0, 1 }, {} },
             { { 30, 60 }, { 0, 0, 1, 0.6f }, {} } };
}

// A page seen at a slant: the far edge shorter than the near one.
std::vector<Vertex> Slanted(Color color = Color::White())
{
    return QuadOf({ 12, 6 }, { 84, 8 }, { 70, 55 }, { 24, 52 }, color);
}

// Flat colours and shading: the renderer's own triangles are the reference (it snaps corners to
// whole pixels, so edges may sit a pixel apart).
INSTANTIATE_TEST_SUITE_P(
    Triangles, TriangleFillTest,
    ::testing::Values(TriangleCase { "plain_opaque_quad", Slanted({ 0.2f, 0.7f, 0.3f, 1 }), nullptr },
                      TriangleCase { "see_through_quad", Slanted({ 0.2f, 0.7f, 0.9f, 0.5f }), nullptr },
                      TriangleCase { "shaded_triangle", Shaded(), nullptr },
                      TriangleCase { "beyond_the_target",
                                     QuadOf({ -30, -20 }, { 120, -10 }, { 110, 90 }, { -20, 80 },
                                            { 0.9f, 0.4f, 0.1f, 0.8f }),
                                     nullptr },
                      TriangleCase { "wound_the_other_way",
                                     { { { 10, 5 }, { 1, 1, 1, 1 }, {} },
                                       { { 30, 60 }, { 1, 1, 1, 1 }, {} },
                                       { { 85, 20 }, { 1, 1, 1, 1 }, {} } },
                                     nullptr }),
    [](const ::testing::TestParamInfo<TriangleCase>& info) { return std::string(info.param.name); });

// The reference for pictures and sparks, where the renderer's whole-pixel corners and texel
// rounding move things by more than a pixel: every pixel centre tested against every triangle
// in double precision, the texel under it taken from the texture coordinates interpolated
// there, laid over by its alpha.
Texture Reference(const TriangleCase& c)
{
    Texture frame = Draw({ "nothing", {}, nullptr }, false);
    const engine::Rect whole { 0, 0, kWidth, kHeight };
    const engine::Rect clip = c.clip.width > 0 ? c.clip : whole;
    for (size_t t = 0; t + 2 < c.vertices.size(); t += 3)
    {
        const Vertex* v = &c.vertices[t];
        // Painter coordinates are y up; the frame's rows run down.
        double x[3];
        double y[3];
        for (int k = 0; k < 3; ++k)
        {
            x[k] = v[k].position.x;
            y[k] = kHeight - v[k].position.y;
        }
        const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        for (int row = 0; row < kHeight; ++row)
        {
            for (int column = 0; column < kWidth; ++column)
            {
                const double px = column + 0.5;
                const double py = row + 0.5;
                if (!clip.Contains({ static_cast<float>(px), static_cast<float>(kHeight - py) }))
                {
                    continue;
                }
                double w[3];
                for (int k = 0; k < 3; ++k)
                {
                    const int a = (k + 1) % 3;
                    const int b = (k + 2) % 3;
                    w[k] = ((x[b] - x[a]) * (py - y[a]) - (px - x[a]) * (y[b] - y[a])) / area;
                }
                if (w[0] < 0 || w[1] < 0 || w[2] < 0)
                {
                    continue;
                }
                double colour[4] = {};
                double u = 0;
                double vv = 0;
                for (int k = 0; k < 3; ++k)
                {
                    colour[0] += w[k] * v[k].color.r;
                    colour[1] += w[k] * v[k].color.g;
                    colour[2] += w[k] * v[k].color.b;
                    colour[3] += w[k] * v[k].color.a;
                    u += w[k] * v[k].uv.x;
                    vv += w[k] * v[k].uv.y;
                }
                if (c.texture)
                {
                    const Texture& texture = *c.texture;
                    const int tx =
                        std::clamp(static_cast<int>(std::floor(u * texture.width)), 0, texture.width - 1);
                    const int ty =
                        std::clamp(static_cast<int>(std::floor(vv * texture.height)), 0, texture.height - 1);
                    const uint8_t* texel =
                        &texture.pixels[(static_cast<size_t>(ty) * texture.width + tx) * 4];
                    for (int k = 0; k < 4; ++k)
                    {
                        colour[k] *= texel[k] / 255.0;
                    }
                }
                uint8_t* out = &frame.pixels[(static_cast<size_t>(row) * kWidth + column) * 4];
                for (int k = 0; k < 3; ++k)
                {
                    out[k] = static_cast<uint8_t>(
                        std::lround(colour[k] * 255 * colour[3] + out[k] * (1 - colour[3])));
                }
                out[3] = static_cast<uint8_t>(std::lround(colour[3] * 255 + out[3] * (1 - colour[3])));
            }
        }
    }
    return frame;
}

class TriangleReferenceTest : public ::testing::TestWithParam<TriangleCase>
{};

// Only pixels whose centre or texel lies within a hair of a boundary may differ.
TEST_P(TriangleReferenceTest, DrawsEachPixelCentresTexel)
{
    const TriangleCase& c = GetParam();
    Texture reference = Reference(c);
    Texture direct = Draw(c, true);
    Texture background = Draw({ "nothing", {}, nullptr }, false);
    const int drawn = engine::testing::Screenshot::Compare(reference, background, 0).differingPixels;
    ASSERT_GT(drawn, 0) << "the case draws nothing";
    engine::testing::ImageDifference difference = engine::testing::Screenshot::Compare(direct, reference, 3);
    EXPECT_LE(difference.differingPixels, 1 + drawn / 200)
        << "of " << drawn << " drawn pixels; largest channel difference " << difference.largestChannelDelta;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TriangleReferenceTest,
    ::testing::Values(
        TriangleCase { "sparks", Sparks(), nullptr },
        TriangleCase { "picture_on_a_slanted_page", Slanted(), Pattern(16, 12, false) },
        TriangleCase { "see_through_picture", Slanted(), Pattern(16, 12, true) },
        TriangleCase { "tinted_faded_picture", Slanted({ 1, 0.6f, 0.6f, 0.7f }), Pattern(16, 12, false) },
        TriangleCase { "large_picture_made_small", Slanted(), Pattern(300, 200, false) },
        TriangleCase { "clipped_to_one_eye", Slanted(), Pattern(16, 12, false), { 0, 0, 48, 64 } }),
    [](const ::testing::TestParamInfo<TriangleCase>& info) { return std::string(info.param.name); });

// Two triangles of a see-through quad meet on their diagonal without a darker seam or a gap:
// every pixel of the quad is laid over once, also where the diagonal runs through pixel centres.
TEST(TriangleFill, SharedEdgeIsDrawnOnce)
{
    struct QuadCase
    {
        std::vector<Vertex> quad;
        // Its area by the shoelace formula.
        double area;
    };
    const Color half { 1, 1, 1, 0.5f };
    const QuadCase cases[] = {
        { QuadOf({ 10.3f, 5.7f }, { 80.1f, 9.2f }, { 71.6f, 50.4f }, { 14.9f, 58.8f }, half), 2977.46 },
        { QuadOf({ 10, 10 }, { 50, 10 }, { 50, 50 }, { 10, 50 }, half), 1600 },
    };
    for (const QuadCase& c : cases)
    {
        std::vector<uint32_t> frame(static_cast<size_t>(kWidth * kHeight), 0xFF000000u);
        engine::PixelTarget target { frame.data(), kWidth, kHeight, kWidth };
        engine::FillTriangles(target, { 0, 0, kWidth, kHeight }, c.quad, nullptr);
        int once = 0;
        int other = 0;
        for (uint32_t pixel : frame)
        {
            const uint32_t red = (pixel >> 16) & 0xFFu;
            once += red == 128 ? 1 : 0;
            other += red != 128 && red != 0 ? 1 : 0;
        }
        EXPECT_EQ(other, 0) << "pixels laid over twice";
        EXPECT_NEAR(once, c.area, c.area == 1600 ? 0 : 60);
    }
}

} // namespace
