#pragma once

#include "platform/media/Texture.h"

#include <memory>
#include <string>

namespace engine {

// A texture or a region of one, as UI images and sprite renderers show it.
struct Sprite
{
    std::shared_ptr<const Texture> texture;
    // Region in texture pixels, origin at the top left (texture rows run top to bottom). A zero
    // width or height means the whole texture.
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    // World units per sprite pixel, for sprite renderers: size = pixels / pixelsPerUnit.
    float pixelsPerUnit { 100 };

    static Sprite Whole(std::shared_ptr<const Texture> texture) { return Sprite { std::move(texture) }; }
    bool HasTexture() const { return texture != nullptr && texture->width > 0 && texture->height > 0; }
    int RegionWidth() const { return width > 0 ? width : texture ? texture->width : 0; }
    int RegionHeight() const { return height > 0 ? height : texture ? texture->height : 0; }
};

} // namespace engine
