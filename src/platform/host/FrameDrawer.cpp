/*
 * Turns the enabled cameras, renderers and canvases of a runtime into painter calls, with the 3D
 * projection worked out here on the CPU. Draw gathers and orders the cameras and renderers,
 * DrawCamera places the meshes in front of one eye, and ProjectMesh clips them and appends screen
 * triangles to m_projected. Overlap is settled by painting order alone, so the sorts decide what
 * ends up in front. The member vectors are scratch space refilled as the frame goes on: DrawCamera
 * relies on the renderers that Draw has just collected, and the UI is painted after the last
 * camera.
 */
#include "platform/host/FrameDrawer.h"

#include "platform/runtime/Rect.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/xr/Stereo.h"
#include "platform/xr/ViewerDevice.h"
#include "platform/xr/XRManagement.h"

#include <algorithm>

namespace engine {
namespace {

// A triangle corner in camera space, before projection: z is the distance ahead of the camera,
// which both the clipping and the depth sort compare.
struct CameraPoint
{
    Vector3 position;
    Vector2 uv;
    Color color;
};

// Blends position, texture coordinate and colour by the same t, so a corner cut into an edge still
// fits the picture on the triangle.
CameraPoint Lerp(const CameraPoint& a, const CameraPoint& b, float t)
{
    return { Vector3::Lerp(a.position, b.position, t),
             a.uv + (b.uv - a.uv) * t,
             { a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t } };
}

// Keeps the part of a triangle in front of the near plane: 0, 3 or 4 corners.
int ClipNear(const CameraPoint (&in)[3], float nearPlane, CameraPoint (&out)[4])
{
    int count = 0;
    for (int i = 0; i < 3; ++i)
    {
        const CameraPoint& a = in[i];
        const CameraPoint& b = in[(i + 1) % 3];
        bool aIn = a.position.z >= nearPlane;
        bool bIn = b.position.z >= nearPlane;
        if (aIn)
        {
            out[count++] = a;
        }
        // Exactly one end is in front here, so the two depths differ and the division below cannot
        // be by zero. With the near plane at 0.5 and depths 0.1 and 0.9, t is 0.4 / 0.8 = 0.5. One
        // corner in front yields 3 points, two yield 4.
        if (aIn != bIn)
        {
            float t = (nearPlane - a.position.z) / (b.position.z - a.position.z);
            out[count++] = Lerp(a, b, t);
        }
    }
    return count;
}

Rect FitRect(Rect viewport, const Texture& texture, BackgroundFit fit)
{
    // A texture without height has no aspect ratio to divide out, so it is stretched like the
    // Stretch case.
    if (fit == BackgroundFit::Stretch || texture.height <= 0)
    {
        return viewport;
    }
    return FitAspect(viewport, static_cast<float>(texture.width) / static_cast<float>(texture.height),
                     fit == BackgroundFit::Fit ? AspectFit::Inside : AspectFit::Cover);
}

} // namespace

void FrameDrawer::Draw(Runtime& runtime, Painter& painter)
{
    m_stats = {};
    Vector2 size = painter.Size();
    std::vector<Camera*> cameras = runtime.Enabled<Camera>();
    runtime.SortInTreeOrder(cameras);
    // Renderers in tree order, so that triangles at the same depth overlap the same way each frame.
    m_renderers = runtime.Enabled<Renderer3D>();
    runtime.SortInTreeOrder(m_renderers);
    // The stable sort keeps cameras of equal depth in the tree order set above; a higher depth is
    // drawn later and so lands on top.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    const Stereo* stereo = runtime.GetFacility<Stereo>();
    const XRManagement* xr = runtime.GetFacility<XRManagement>();
    bool stereoOn = (stereo != nullptr && stereo->IsEnabled()) || (xr != nullptr && xr->IsRunning());
    float eyeSeparation = stereo != nullptr ? stereo->EyeSeparation() : Stereo::kDefaultEyeSeparation;
    // A scanned viewer's lenses decide how far apart the eyes are and how wide each one sees.
    std::optional<float> eyeFieldOfView;
    if (const ViewerDevice* viewer = runtime.GetFacility<ViewerDevice>();
        viewer != nullptr && viewer->HasStoredParameters())
    {
        eyeSeparation = viewer->Parameters().lensDistanceMeters;
        eyeFieldOfView = viewer->Parameters().fieldOfViewDegrees;
    }
    for (const Camera* camera : cameras)
    {
        Rect normalised = camera->ViewportRect();
        // The camera's rectangle is in fractions of the target: x 0.5 and width 0.5 on a target
        // 1280 wide become 640 and 640.
        Rect viewport { normalised.x * size.x, normalised.y * size.y, normalised.width * size.x,
                        normalised.height * size.y };
        // A camera that targets a single eye is drawn once over its whole viewport, even while
        // stereo is on.
        if (stereoOn && camera->TargetEye() == StereoTargetEye::Both)
        {
            // Each eye moves half the separation along the camera's own right axis: with 0.06, the
            // left eye goes 0.03 one way and the right eye 0.03 the other.
            Vector3 half = camera->GetObject().Right() * (eyeSeparation / 2);
            Rect left { viewport.x, viewport.y, viewport.width / 2, viewport.height };
            Rect right { viewport.x + viewport.width / 2, viewport.y, viewport.width / 2, viewport.height };
            DrawCamera(*camera, painter, left, -half, eyeFieldOfView);
            DrawCamera(*camera, painter, right, half, eyeFieldOfView);
        }
        else
        {
            DrawCamera(*camera, painter, viewport, {}, std::nullopt);
        }
    }
    // These are plain pointers into the scenes, so none are kept once the cameras are done.
    m_renderers.clear();
    painter.SetClip({});

    CollectUi(runtime, size, m_items);
    UiPaint paint;
    paint.timeSeconds = runtime.GetTime().UnscaledTimeSeconds();
    // A screen under a later opaque full-screen fill (another screen's background) is not drawn:
    // nothing of it would show.
    size_t first = 0;
    // Walks from the last item drawn to the first, so the topmost covering fill wins. If that is
    // item 7, items 0 to 6 are skipped and drawing starts with the fill itself. The test
    // decrements before the body runs, so an empty list is left at once.
    for (size_t i = m_items.size(); i-- > 0;)
    {
        const UiItem& item = m_items[i];
        const Rect r = item.VisibleRect();
        if (item.alpha >= 1 && item.graphic->IsOpaqueFill() && r.x <= 0 && r.y <= 0 && r.XMax() >= size.x &&
            r.YMax() >= size.y)
        {
            first = i;
            m_stats.uiHidden = static_cast<int>(i);
            break;
        }
    }
    std::optional<Rect> clip;
    for (size_t i = first; i < m_items.size(); ++i)
    {
        const UiItem& item = m_items[i];
        // An empty clip must be skipped here, because an empty rectangle handed to the painter
        // stands for no clipping at all.
        if (item.alpha <= 0 || (item.clip && (item.clip->width <= 0 || item.clip->height <= 0)))
        {
            continue;
        }
        // Starts out as no clip, matching the painter's state after the cameras, so the clip is
        // set again only where neighbouring items differ.
        if (item.clip != clip)
        {
            clip = item.clip;
            painter.SetClip(clip.value_or(Rect {}));
        }
        paint.screenRect = item.screenRect;
        paint.scale = item.scale;
        paint.alpha = item.alpha;
        item.graphic->Paint(painter, paint);
        ++m_stats.uiGraphics;
    }
    painter.SetClip({});
}

void FrameDrawer::DrawCamera(const Camera& camera, Painter& painter, Rect viewport, Vector3 eyeOffset,
                             std::optional<float> eyeFieldOfView)
{
    // Leaves before the pass is counted, and keeps the aspect ratio further down from dividing by
    // zero.
    if (viewport.width <= 0 || viewport.height <= 0)
    {
        return;
    }
    ++m_stats.cameraPasses;
    painter.SetClip(viewport);
    if (camera.ClearFlags() == CameraClear::SolidColor)
    {
        painter.FillRect(viewport, camera.BackgroundColor().WithAlpha(1));
    }
    if (const BackgroundImage* background = camera.GetComponent<BackgroundImage>();
        background != nullptr && background->IsActiveAndEnabled() && background->GetTexture())
    {
        const auto& texture = background->GetTexture();
        // A covering picture can reach past the viewport; the clip set above cuts it off there.
        painter.DrawImage(texture, FitRect(viewport, *texture, background->Fit()), { 0, 0, 1, 1 },
                          background->GetColor(), background->Revision());
    }

    m_meshes.clear();
    for (const Renderer3D* renderer : m_renderers)
    {
        if (camera.Draws(renderer->GetObject().Layer()))
        {
            renderer->AppendMeshes(m_meshes);
        }
    }
    const Object& object = camera.GetObject();
    // The pose is built with unit scale, so a scaled camera object does not change distances in
    // camera space.
    Matrix4 view =
        Matrix4::TRS(object.WorldPosition() + eyeOffset, object.WorldRotation(), Vector3::One()).Inverse();
    float aspect = viewport.width / viewport.height;
    // The viewer's angle replaces only an ordinary perspective; an orthographic camera or one with
    // its own projection keeps it in stereo too.
    Matrix4 projection =
        eyeFieldOfView && !camera.IsOrthographic() && !camera.HasProjectionOverride()
            ? Matrix4::Perspective(*eyeFieldOfView, aspect, camera.NearClipPlane(), camera.FarClipPlane())
            : camera.ProjectionMatrix(aspect);
    m_projected.clear();
    for (size_t i = 0; i < m_meshes.size(); ++i)
    {
        ProjectMesh(m_meshes[i], i, view, projection, camera.NearClipPlane(), camera.FarClipPlane(),
                    viewport);
    }
    // Far triangles go first so that nearer ones paint over them; at equal depth the renderers'
    // tree order stands.
    std::stable_sort(m_projected.begin(), m_projected.end(),
                     [](const Projected& a, const Projected& b) { return a.depth > b.depth; });
    // Adds up over the passes of the frame and counts what is left after clipping and culling.
    m_stats.triangles += static_cast<int>(m_projected.size());
    // Consecutive triangles of one texture go out in one call.
    size_t i = 0;
    while (i < m_projected.size())
    {
        const auto& texture = m_meshes[m_projected[i].mesh].texture;
        m_batch.clear();
        size_t j = i;
        // Only neighbours are joined, since gathering a texture's triangles from further on would
        // break the depth order: textures A, A, B, A make three calls.
        while (j < m_projected.size() && m_meshes[m_projected[j].mesh].texture == texture)
        {
            m_batch.insert(m_batch.end(), std::begin(m_projected[j].corners),
                           std::end(m_projected[j].corners));
            ++j;
        }
        painter.DrawTriangles(texture, m_batch);
        i = j;
    }
}

void FrameDrawer::ProjectMesh(const WorldMesh& mesh, size_t index, const Matrix4& view,
                              const Matrix4& projection, float nearPlane, float farPlane, Rect viewport)
{
    auto toScreen = [&](const CameraPoint& point) {
        Vector4 clip = projection * Vector4 { point.position.x, point.position.y, point.position.z, 1 };
        // Keeps the divisions below finite for a point whose w is exactly zero.
        float w = clip.w != 0 ? clip.w : 1e-6f;
        Vector2 screen { viewport.x + (clip.x / w + 1) / 2 * viewport.width,
                         viewport.y + (clip.y / w + 1) / 2 * viewport.height };
        return Vertex { screen, point.color, point.uv };
    };
    // Takes three vertices at a time and ignores an incomplete rest: 7 vertices make two
    // triangles.
    for (size_t v = 0; v + 2 < mesh.vertices.size(); v += 3)
    {
        CameraPoint corners[3];
        for (int k = 0; k < 3; ++k)
        {
            const WorldVertex& world = mesh.vertices[v + static_cast<size_t>(k)];
            corners[k] = { view.MultiplyPoint(world.position), world.uv, world.color };
        }
        // Only a triangle wholly beyond the far plane is dropped; one that crosses it is drawn
        // whole.
        if (corners[0].position.z > farPlane && corners[1].position.z > farPlane &&
            corners[2].position.z > farPlane)
        {
            continue;
        }
        CameraPoint clipped[4];
        int count = ClipNear(corners, nearPlane, clipped);
        // Splits the clipped shape into a fan around its first corner: 4 points give (0, 1, 2) and
        // (0, 2, 3), and 0 points give nothing.
        for (int k = 1; k + 1 < count; ++k)
        {
            Projected triangle;
            triangle.mesh = index;
            triangle.corners[0] = toScreen(clipped[0]);
            triangle.corners[1] = toScreen(clipped[k]);
            triangle.corners[2] = toScreen(clipped[k + 1]);
            if (mesh.cullBackFaces)
            {
                // The sign of the cross product of two edges gives the winding: (0,0), (0,1),
                // (1,0) yields -1, is clockwise and stays. A triangle with no area yields 0 and is
                // dropped as well.
                Vector2 ab = triangle.corners[1].position - triangle.corners[0].position;
                Vector2 bc = triangle.corners[2].position - triangle.corners[1].position;
                // Facing the camera means clockwise on a y-up screen.
                if (ab.x * bc.y - ab.y * bc.x >= 0)
                {
                    continue;
                }
            }
            triangle.depth = (clipped[0].position.z + clipped[k].position.z + clipped[k + 1].position.z) / 3;
            m_projected.push_back(triangle);
        }
    }
}

} // namespace engine
