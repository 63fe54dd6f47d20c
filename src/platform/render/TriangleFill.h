#pragma once

#include "platform/media/Texture.h"
#include "platform/render/Painter.h"
#include "platform/render/PictureCopy.h"

#include <span>

namespace engine {

// Draws a list of triangles (three vertices each, positions in target pixels with y down) into
// `target` inside `clip`: each pixel whose centre lies in a triangle takes the vertex colours
// interpolated across it, times the nearest texel of `texture` when there is one, laid over
// what is below by its alpha. An edge two triangles share is drawn once, so a quad's diagonal
// shows no seam. The renderer's own triangles cost it a set-up per triangle that outweighs the
// pixels of small ones (a firework's sparks) and a blend per pixel even where nothing shows
// through; this walks each triangle's rows and writes opaque pixels straight.
//
//   engine::FillTriangles(target, clip, vertices, texture.get());
void FillTriangles(const PixelTarget& target, PixelRect clip, std::span<const Vertex> vertices,
                   const Texture* texture);

} // namespace engine
