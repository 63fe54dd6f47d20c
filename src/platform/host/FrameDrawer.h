#pragma once

#include "platform/render/Painter.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Matrix4.h"
#include "platform/scene3d/Renderer3D.h"
#include "platform/ui/UiLayout.h"

#include <optional>
#include <vector>

namespace engine {

class Camera;
class Runtime;

// What the last drawn frame held.
struct FrameStats
{
    // Camera passes (a stereo camera counts twice).
    int cameraPasses { 0 };
    int triangles { 0 };
    int uiGraphics { 0 };
    // UI graphics left out because an opaque full-screen fill drawn later covers them.
    int uiHidden { 0 };
};

// Draws one frame of a runtime's loaded scenes into a painter: the cameras by depth (each
// clears its viewport, draws its background image, then the 3D renderers far to near), and
// over them the canvases' UI. Without a camera the target keeps the colour it was cleared with.
class FrameDrawer
{
public:
    void Draw(Runtime& runtime, Painter& painter);
    const FrameStats& LastStats() const { return m_stats; }

private:
    struct Projected
    {
        float depth { 0 };
        size_t mesh { 0 };
        Vertex corners[3];
    };

    // `eyeFieldOfView`: a stereo eye's vertical field of view in place of the camera's own.
    void DrawCamera(const Camera& camera, Painter& painter, Rect viewport, Vector3 eyeOffset,
                    std::optional<float> eyeFieldOfView);
    void ProjectMesh(const WorldMesh& mesh, size_t index, const Matrix4& view, const Matrix4& projection,
                     float nearPlane, float farPlane, Rect viewport);

    FrameStats m_stats;
    std::vector<WorldMesh> m_meshes;
    std::vector<Renderer3D*> m_renderers;
    std::vector<Projected> m_projected;
    std::vector<Vertex> m_batch;
    std::vector<UiItem> m_items;
};

} // namespace engine
