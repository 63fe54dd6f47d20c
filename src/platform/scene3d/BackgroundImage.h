#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

enum class BackgroundFit
{
    // Stretched over the whole viewport.
    Stretch,
    // Covers the viewport keeping its aspect; the overflow is cut.
    Fill,
    // Fits inside the viewport keeping its aspect; the rest shows the clear colour.
    Fit,
};

// A picture behind everything a camera draws (the AR camera feed), on the camera's object,
// drawn over its viewport right after the clear.
//
//   background.SetTexture(frame);          // a new frame object, or
//   background.MarkTextureChanged();       // after writing into the same one
class BackgroundImage : public Component
{
public:
    const std::shared_ptr<const Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    // The pixels of the current texture changed in place.
    void MarkTextureChanged() { ++m_revision; }
    uint64_t Revision() const { return m_revision; }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    BackgroundFit Fit() const { return m_fit; }
    void SetFit(BackgroundFit fit) { m_fit = fit; }

private:
    std::shared_ptr<const Texture> m_texture;
    uint64_t m_revision { 0 };
    Color m_color { Color::White() };
    BackgroundFit m_fit { BackgroundFit::Fill };
};

} // namespace engine
