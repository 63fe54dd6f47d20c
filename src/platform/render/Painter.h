#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Rect.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

// One corner of a drawn triangle: screen pixels (origin bottom left), a colour that multiplies
// the texture, texture coordinates 0..1 (v = 0 at the texture's top row).
struct Vertex
{
    Vector2 position;
    Color color;
    Vector2 uv;
};

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldItalic,
};

// Where a text block sits in its rectangle; each line is aligned the same way horizontally.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How a text is set, apart from where it goes.
struct TextStyle
{
    // Pixels on screen (the label's font size times its canvas scale).
    int sizePixels { 14 };
    FontStyle fontStyle { FontStyle::Normal };
    // Colour of the text outside rich-text colour tags. Its alpha is applied when drawing.
    Color color { Color::Black() };
    TextAnchor alignment { TextAnchor::UpperLeft };
    // Markup tags are read (see RichText.h) instead of shown.
    bool richText { true };
    // Lines break at spaces to fit the rectangle's width.
    bool wrap { true };
    // Pixels per unit of a <size=N> tag (the canvas scale).
    float tagSizeScale { 1 };
};

// What the frame is drawn onto: triangles, rectangles and text in screen pixels. The window's
// renderer and offscreen renderers implement it; components only ever see this.
class Painter
{
public:
    virtual ~Painter() = default;

    // Size of the whole target in pixels.
    virtual Vector2 Size() const = 0;
    // Restricts drawing to a rectangle until the next call; an empty rect lifts the restriction.
    virtual void SetClip(Rect clip) = 0;
    // Fills the rectangle with the colour, blended by its alpha.
    virtual void FillRect(Rect rect, Color color) = 0;
    // Draws a region (0..1 texture coordinates, v down) of a texture stretched over the rect,
    // multiplied by the colour. `revision` tells the painter that pixels of the same texture
    // object changed since it last saw a lower one.
    virtual void DrawImage(const std::shared_ptr<const Texture>& texture, Rect rect, Rect uv, Color color,
                           uint64_t revision = 0) = 0;
    // A list of triangles, three vertices each; a null texture draws plain colour.
    virtual void DrawTriangles(const std::shared_ptr<const Texture>& texture,
                               std::span<const Vertex> vertices, uint64_t revision = 0) = 0;
    // Sets the text in the rectangle; `alpha` multiplies the style's colours.
    virtual void DrawText(std::string_view text, const TextStyle& style, Rect rect, float alpha) = 0;
    // Size of the text set on one line per line break (no wrapping), in pixels.
    virtual Vector2 MeasureText(std::string_view text, const TextStyle& style) = 0;
};

} // namespace engine
