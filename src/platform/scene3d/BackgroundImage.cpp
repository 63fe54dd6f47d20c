/*
 * Swaps the background texture and raises the revision, even for the same pointer.
 */
#include "platform/scene3d/BackgroundImage.h"

namespace engine {

void BackgroundImage::SetTexture(std::shared_ptr<const Texture> texture)
{
    m_texture = std::move(texture);
    ++m_revision;
}

} // namespace engine
