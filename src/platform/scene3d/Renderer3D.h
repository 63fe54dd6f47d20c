#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>
#include <vector>

namespace engine {

struct WorldVertex
{
    Vector3 position;
    Vector2 uv;
    Color color;
};

// Triangles in world space sharing one texture (none: plain colour), three vertices each.
struct WorldMesh
{
    std::shared_ptr<const Texture> texture;
    std::vector<WorldVertex> vertices;
    // For closed shapes: a triangle (a, b, c) is drawn only when (b - a) x (c - b) points
    // towards the camera.
    bool cullBackFaces { false };
};

// A component that puts triangles into the 3D view. Cameras draw the triangles of every active
// renderer whose object's layer they draw, all together from far to near (painter's order, by
// each triangle's mean depth), with perspective-correct positions and affine texture mapping.
class Renderer3D : public Component
{
public:
    // Appends this frame's triangles.
    virtual void AppendMeshes(std::vector<WorldMesh>& meshes) const = 0;

protected:
    // Cameras find the renderers to draw in the runtime's listing, not by walking the scenes.
    Renderer3D() { ListWhileEnabled<Renderer3D>(); }
};

} // namespace engine
