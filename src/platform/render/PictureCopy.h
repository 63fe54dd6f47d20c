#pragma once

#include "platform/media/Texture.h"

#include <cstdint>

namespace engine {

// A rectangle of whole pixels, origin at the top left, y down (as a surface's rows run).
struct PixelRect
{
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    PixelRect Intersect(const PixelRect& other) const;
};

// 32-bit pixels with alpha in the top byte, then red, green, blue (the offscreen surface's
// layout), `pitch` pixels from one row to the next.
struct PixelTarget
{
    std::uint32_t* pixels { nullptr };
    int width { 0 };
    int height { 0 };
    int pitch { 0 };
};

// Replaces the pixels of `to` (clipped to `clip` and the target) with the region `from` of an
// opaque RGBA picture stretched over it: each pixel takes the texel nearest its centre, as the
// renderer's own scaled copy does, so that a camera picture costs one pass of reads and writes
// instead of an upload and a converting blit.
//
//   engine::CopyPicture(frame, { 0, 0, frame.width, frame.height }, target, { 160, 0, 960, 720 }, clip);
void CopyPicture(const Texture& source, PixelRect from, const PixelTarget& target, PixelRect to,
                 PixelRect clip);

// No texel of the picture is see-through.
bool IsOpaque(const Texture& texture);

// The picture made smaller, each texel the average of the source texels its box covers (parts
// of texels in part), colours weighted by their alpha: a page of the book as a thumbnail that
// keeps its lines instead of the speckle nearest texels give. A size larger than the source's
// either way, the same size, or one not above 0 gives the source unchanged.
//
//   engine::Texture thumb = engine::ShrinkPicture(*page, 120, 160);
Texture ShrinkPicture(const Texture& source, int width, int height);

} // namespace engine
