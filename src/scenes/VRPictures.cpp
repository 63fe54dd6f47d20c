/*
 * Paints the lesson pictures and the chime from formulas. The one-colour shapes are tests that say
 * whether a point is inside; Paint runs such a test over a square picture. The coloured turn hint
 * is drawn layer by layer instead, and the chime is summed sample by sample. Each public function
 * keeps its result in a local static, so the first call does the work and later calls return the
 * same object.
 */
#include "scenes/VRPictures.h"

#include "platform/render/VectorPicture.h"
#include "platform/runtime/Math.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace VRPictures {

namespace {

constexpr int kSide = 128;

// Paints a white shape whose coverage at a point (x, y in -1..1, y up) the function gives,
// sampled four times per pixel so that edges are smooth.
engine::Sprite Paint(const char* name, const std::function<bool(float, float)>& inside)
{
    engine::VectorPicture picture(kSide, kSide);
    // The picture's 0..1 coordinates with y down become -1..1 with y up: (0.5, 0.25) turns into
    // (0, 0.5), a point in the upper half.
    picture.Shape(
        { 0, 0 }, { 1, 1 }, engine::Color::White(),
        [&inside](engine::Vector2 at) { return inside(at.x * 2 - 1, 1 - at.y * 2); }, 2);
    return picture.ToSprite(name);
}

// Whether (x, y) lies left of every edge of a convex polygon given counter-clockwise.
bool InPolygon(float x, float y, std::initializer_list<engine::Vector2> corners)
{
    const engine::Vector2* points = corners.begin();
    size_t count = corners.size();
    for (size_t i = 0; i < count; ++i)
    {
        engine::Vector2 a = points[i];
        engine::Vector2 b = points[(i + 1) % count];
        // The cross product is negative when the point lies right of the edge from a to b. A point
        // on an edge gives 0 and counts as inside. Corners given clockwise would turn the sign
        // around and reject the interior.
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0)
        {
            return false;
        }
    }
    return true;
}

bool ArrowShape(float x, float y)
{
    // The shaft runs to x = 0.1 while the head begins at 0.05, so the two overlap and no seam can
    // show between them.
    return InPolygon(x, y, { { -0.75f, -0.22f }, { 0.1f, -0.22f }, { 0.1f, 0.22f }, { -0.75f, 0.22f } }) ||
           InPolygon(x, y, { { 0.05f, -0.65f }, { 0.8f, 0 }, { 0.05f, 0.65f } });
}

} // namespace

const engine::Sprite& Disc()
{
    static const engine::Sprite sprite =
        Paint("disc", [](float x, float y) { return x * x + y * y <= 0.96f; });
    return sprite;
}

const engine::Sprite& Ring()
{
    static const engine::Sprite sprite = Paint("ring", [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        return r <= 0.98f && r >= 0.74f;
    });
    return sprite;
}

const engine::Sprite& Arrow(bool left)
{
    static const engine::Sprite right = Paint("arrow_right", ArrowShape);
    // Mirrors the sampled point, not the corners: the left arrow's tip at x = -0.8 is tested as
    // 0.8. Negating the corners instead would make them clockwise, which InPolygon rejects.
    static const engine::Sprite leftward =
        Paint("arrow_left", [](float x, float y) { return ArrowShape(-x, y); });
    return left ? leftward : right;
}

const engine::Sprite& Play()
{
    static const engine::Sprite sprite = Paint("play", [](float x, float y) {
        return InPolygon(x, y, { { -0.45f, -0.6f }, { 0.65f, 0 }, { -0.45f, 0.6f } });
    });
    return sprite;
}

const engine::Sprite& Viewer()
{
    static const engine::Sprite sprite = Paint("viewer", [](float x, float y) {
        bool body = std::abs(x) <= 0.85f && std::abs(y) <= 0.45f;
        bool lens = (x + 0.4f) * (x + 0.4f) + y * y <= 0.08f || (x - 0.4f) * (x - 0.4f) + y * y <= 0.08f;
        // The notch starts at -0.46, just below the body's edge at -0.45, so it opens through the
        // bottom; the lenses are holes with a radius of about 0.28.
        bool nose = InPolygon(x, y, { { -0.15f, -0.46f }, { 0.15f, -0.46f }, { 0, -0.2f } });
        return body && !lens && !nose;
    });
    return sprite;
}

const engine::Sprite& TurnHint()
{
    static const engine::Sprite sprite = [] {
        using engine::Color;
        const Color card = Color::Rgba8(255, 250, 235, 235);
        const Color edge = Color::Rgba8(255, 190, 60);
        const Color skin = Color::Rgba8(255, 206, 160);
        const Color skinShade = Color::Rgba8(226, 160, 112);
        const Color arrow = Color::Rgba8(40, 140, 240);
        const Color key = Color::White();
        const Color keyEdge = Color::Rgba8(90, 100, 120);
        // One unit is the picture's height, 256 pixels, so x runs to 2 and y to 1, downwards.
        // Later shapes cover earlier ones: where two of nearly the same size follow each other,
        // the first stays visible as an outline.
        engine::VectorPicture picture(512, 256);
        picture.RoundRect({ 0.02f, 0.04f }, { 1.98f, 0.96f }, 0.14f, edge);
        picture.RoundRect({ 0.05f, 0.07f }, { 1.95f, 0.93f }, 0.12f, card);

        // The hand: a pointing finger at the thumb's side of a fist, under a double arrow that
        // curves over it.
        picture.Arc({ 0.5f, 0.62f }, 0.36f, 205, 335, 0.06f, arrow);
        // The heads sit on the arc's two ends by fixed coordinates, mirrored about x = 0.5; a
        // change to the arc's centre, radius or angles means moving them too.
        picture.Polygon({ { 0.13f, 0.57f }, { 0.11f, 0.43f }, { 0.24f, 0.5f } }, arrow);
        picture.Polygon({ { 0.87f, 0.57f }, { 0.89f, 0.43f }, { 0.76f, 0.5f } }, arrow);
        picture.RoundRect({ 0.4f, 0.52f }, { 0.66f, 0.84f }, 0.08f, skinShade);
        picture.RoundRect({ 0.41f, 0.53f }, { 0.65f, 0.83f }, 0.07f, skin);
        picture.Line({ 0.455f, 0.56f }, { 0.455f, 0.33f }, 0.085f, skinShade);
        picture.Line({ 0.455f, 0.56f }, { 0.455f, 0.335f }, 0.065f, skin);
        for (float x : { 0.53f, 0.585f, 0.63f })
        {
            picture.Circle({ x, 0.56f }, 0.035f, skinShade);
            picture.Circle({ x, 0.565f }, 0.027f, skin);
        }
        picture.Line({ 0.43f, 0.72f }, { 0.35f, 0.62f }, 0.075f, skinShade);
        picture.Line({ 0.43f, 0.72f }, { 0.355f, 0.625f }, 0.055f, skin);

        // The four arrow keys, each with its arrow.
        struct Cap
        {
            engine::Vector2 centre;
            engine::Vector2 tip;
        };
        const float half = 0.12f;
        for (const Cap& cap : { Cap { { 1.5f, 0.33f }, { 0, -1 } }, Cap { { 1.22f, 0.63f }, { -1, 0 } },
                                Cap { { 1.5f, 0.63f }, { 0, 1 } }, Cap { { 1.78f, 0.63f }, { 1, 0 } } })
        {
            engine::Vector2 c = cap.centre;
            picture.RoundRect({ c.x - half, c.y - half }, { c.x + half, c.y + half }, 0.04f, keyEdge);
            picture.RoundRect({ c.x - half + 0.015f, c.y - half + 0.012f },
                              { c.x + half - 0.015f, c.y + half - 0.03f }, 0.03f, key);
            engine::Vector2 t = cap.tip;
            // A quarter turn of the tip direction, giving the width of the arrow's base. For the
            // right key, tip (1, 0) gives side (0, 1), so the corners are (1.85, 0.62), (1.738,
            // 0.69) and (1.738, 0.55).
            engine::Vector2 side { -t.y, t.x };
            const float length = 0.07f;
            picture.Polygon({ { c.x + t.x * length, c.y - 0.01f + t.y * length },
                              { c.x - t.x * length * 0.6f + side.x * length,
                                c.y - 0.01f - t.y * length * 0.6f + side.y * length },
                              { c.x - t.x * length * 0.6f - side.x * length,
                                c.y - 0.01f - t.y * length * 0.6f - side.y * length } },
                            arrow);
        }
        return picture.ToSprite("turn-hint");
    }();
    return sprite;
}

std::shared_ptr<const engine::AudioClip> SparkleSound()
{
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        auto sound = std::make_shared<engine::AudioClip>();
        sound->name = "sparkle";
        sound->sampleRateHz = 22050;
        constexpr float kSeconds = 0.45f;
        const float notes[] { 1318.5f, 1568.0f, 2093.0f };
        size_t frames = static_cast<size_t>(kSeconds * static_cast<float>(sound->sampleRateHz));
        sound->samples.resize(frames);
        for (size_t i = 0; i < frames; ++i)
        {
            float t = static_cast<float>(i) / static_cast<float>(sound->sampleRateHz);
            float value = 0;
            for (int note = 0; note < 3; ++note)
            {
                // The notes start at 0, 0.08 and 0.16 seconds and ring on over each other.
                float start = 0.08f * static_cast<float>(note);
                if (t >= start)
                {
                    float age = t - start;
                    // Age counts from the note's own start, so its sine begins at 0 and enters
                    // without a click.
                    value += 0.18f * std::exp(-age * 9) * std::sin(2 * 3.14159265f * notes[note] * age);
                }
            }
            // Three notes at 0.18 reach at most 0.54, so the clamp matters only if they are made
            // louder or more are added.
            sound->samples[i] = std::clamp(value, -1.0f, 1.0f);
        }
        return sound;
    }();
    return clip;
}

} // namespace VRPictures
