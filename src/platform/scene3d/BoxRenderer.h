#pragma once

#include "platform/scene3d/Renderer3D.h"

namespace engine {

// A plain-coloured box, `size` in local units around `center`. Its faces are shaded by a
// fixed light from above and in front so that the edges read.
class BoxRenderer : public Renderer3D
{
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    Vector3 Size() const { return m_size; }
    void SetSize(Vector3 size) { m_size = size; }
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }

    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

private:
    Color m_color { Color::White() };
    Vector3 m_size { 1, 1, 1 };
    Vector3 m_center;
};

} // namespace engine
