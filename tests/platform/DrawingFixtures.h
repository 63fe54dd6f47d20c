#pragma once

#include "platform/media/Texture.h"
#include "platform/render/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace sgtest {

// Every texel differs from its neighbours, so a pixel that reads the wrong texel shows; the left
// half has an alpha of its own.
inline std::shared_ptr<engine::Texture> PatternWithLeftHalf(int width, int height, uint8_t leftAlpha,
                                                            uint8_t alpha)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->name = "pattern";
    texture->width = width;
    texture->height = height;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            texture->pixels.push_back(static_cast<uint8_t>(x * 37 + y * 11));
            texture->pixels.push_back(static_cast<uint8_t>(x * 13 + y * 71 + 5));
            texture->pixels.push_back(static_cast<uint8_t>(x * 101 + y * 29 + 90));
            texture->pixels.push_back(x < width / 2 ? leftAlpha : alpha);
        }
    }
    return texture;
}

// The same with one alpha throughout.
inline std::shared_ptr<engine::Texture> Pattern(int width, int height, uint8_t alpha = 255)
{
    return PatternWithLeftHalf(width, height, alpha, alpha);
}

// One offscreen frame: cleared, a fill queued before `draw` (which must stay under it) and one
// after (over it), read back. `direct`: the device's straight drawing on or off.
inline engine::Texture DrawBetweenFills(int width, int height, bool direct,
                                        const std::function<void(engine::RenderDevice&)>& draw)
{
    auto device = engine::RenderDevice::CreateOffscreen(width, height).Value();
    device->SetDirectDrawing(direct);
    device->BeginFrame({ 0.1f, 0.2f, 0.3f, 1 });
    device->FillRect({ 0, 0, width / 2.0f, height / 2.0f }, { 1, 0.5f, 0, 1 });
    draw(*device);
    device->SetClip({});
    device->FillRect({ width - 6.0f, height - 6.0f, 4, 4 }, { 0, 1, 0, 1 });
    engine::Texture frame = device->ReadPixels().Value();
    device->EndFrame();
    return frame;
}

} // namespace sgtest
