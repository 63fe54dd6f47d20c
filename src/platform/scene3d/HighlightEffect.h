#pragma once

#include "platform/scene3d/Renderer3D.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The outline-highlight effect: while on, the 3D renderers of its object and its children are
// drawn with a coloured rim around their outline, so that a child sees which thing to look at.
// The rim is the shapes again, a little larger and just behind them; closed shapes show their
// inside faces for it, so the rim follows the silhouette from any side. A picture's rim is its
// silhouette in the outline colour (where the picture is see-through, so is its rim), so that a
// figure on a clear background gets an outline, not a coloured square behind it.
//
//   auto& highlight = model.AddComponent<engine::HighlightEffect>();
//   highlight.SetHighlighted(true);
class HighlightEffect : public Renderer3D
{
public:
    bool IsHighlighted() const { return m_highlighted; }
    void SetHighlighted(bool highlighted) { m_highlighted = highlighted; }
    Color OutlineColor() const { return m_color; }
    void SetOutlineColor(Color color) { m_color = color; }
    // How much larger the rim shape is, as a fraction of the shapes' size.
    float Width() const { return m_width; }
    void SetWidth(float fraction) { m_width = fraction; }

    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

private:
    // The picture's alpha under white, which the rim's colour tints; made once per picture.
    std::shared_ptr<const Texture> SilhouetteOf(const std::shared_ptr<const Texture>& picture) const;

    mutable std::vector<std::pair<std::weak_ptr<const Texture>, std::shared_ptr<const Texture>>>
        m_silhouettes;
    Color m_color { 1, 0.85f, 0.1f, 1 };
    float m_width { 0.08f };
    bool m_highlighted { false };
};

} // namespace engine
