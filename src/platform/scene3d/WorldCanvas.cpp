/*
 * Turns a tree of UI graphics into world-space triangles. AppendMeshes lays the tree out around
 * the object's origin, then has each graphic paint itself through MeshPainter, which scales canvas
 * units to local ones, applies the object's transform and appends one mesh per triangle call. The
 * painter's depth has to be set before each graphic paints, as it places later graphics nearer the
 * viewer.
 */
#include "platform/scene3d/WorldCanvas.h"

#include "platform/render/Painter.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

// Takes what a graphic paints, in canvas units, as world triangles.
class MeshPainter : public Painter
{
public:
    // The canvas and the mesh list are held by reference, so both must outlive the painter.
    // `unitsPerWorldUnit` must not be zero; WorldCanvas::SetSize turns zero and negative values
    // into 1.
    MeshPainter(const Object& canvas, Vector2 size, float unitsPerWorldUnit, std::vector<WorldMesh>& meshes)
        : m_canvas(canvas), m_size(size), m_scale(1.0f / unitsPerWorldUnit), m_meshes(meshes)
    {}
    // In the canvas object's own z units.
    void SetDepth(float depth) { m_depth = depth; }

    Vector2 Size() const override { return m_size; }
    void SetClip(Rect) override {}
    void FillRect(Rect rect, Color color) override { DrawImage(nullptr, rect, { 0, 0, 1, 1 }, color, 0); }
    void DrawImage(const std::shared_ptr<const Texture>& texture, Rect rect, Rect uv, Color color,
                   uint64_t) override
    {
        // Texture rows run downwards: the rectangle's bottom takes the region's last row.
        Vertex corners[6] {
            { { rect.x, rect.y }, color, { uv.x, uv.y + uv.height } },
            { { rect.XMax(), rect.y }, color, { uv.x + uv.width, uv.y + uv.height } },
            { { rect.XMax(), rect.YMax() }, color, { uv.x + uv.width, uv.y } },
            { { rect.x, rect.y }, color, { uv.x, uv.y + uv.height } },
            { { rect.XMax(), rect.YMax() }, color, { uv.x + uv.width, uv.y } },
            { { rect.x, rect.YMax() }, color, { uv.x, uv.y } },
        };
        DrawTriangles(texture, corners, 0);
    }
    void DrawTriangles(const std::shared_ptr<const Texture>& texture, std::span<const Vertex> vertices,
                       uint64_t) override
    {
        WorldMesh mesh;
        mesh.texture = texture;
        mesh.vertices.reserve(vertices.size());
        for (const Vertex& vertex : vertices)
        {
            // At 400 units per world unit a vertex at x = 200 lands at local x = 0.5; the depth is
            // already local and is not scaled.
            Vector3 local { vertex.position.x * m_scale, vertex.position.y * m_scale, m_depth };
            mesh.vertices.push_back({ m_canvas.TransformPoint(local), vertex.uv, vertex.color });
        }
        m_meshes.push_back(std::move(mesh));
    }
    void DrawText(std::string_view, const TextStyle&, Rect, float) override {}
    Vector2 MeasureText(std::string_view, const TextStyle&) override { return {}; }

private:
    const Object& m_canvas;
    Vector2 m_size;
    float m_scale;
    float m_depth { 0 };
    std::vector<WorldMesh>& m_meshes;
};

} // namespace

void WorldCanvas::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    const Object& self = GetObject();
    std::vector<UiItem> items;
    // The last pair is minus half the size, -200 and -150 for a 400 x 300 canvas, which centres
    // the tree on the object.
    UiSpace space { { 0, 0, m_size.x, m_size.y }, { 1, 1 }, { -m_size.x / 2, -m_size.y / 2 } };
    CollectUiUnder(self, space, items);
    MeshPainter painter(self, m_size, m_unitsPerWorldUnit, meshes);
    // The step is in world units: divide out the object's own depth scale.
    float scaleZ = self.LossyScale().z;
    // With a depth scale of 2 the local step is 0.00025, which the object's transform doubles back
    // to 0.0005. A scale of zero or below counts as 1, so nothing divides by zero.
    float step = kLayerStep / (scaleZ > 0 ? scaleZ : 1);
    for (size_t layer = 0; layer < items.size(); ++layer)
    {
        const UiItem& item = items[layer];
        painter.SetDepth(-step * static_cast<float>(layer + 1));
        item.graphic->Paint(painter, UiPaint { item.screenRect, item.scale, item.alpha, 0 });
    }
}

} // namespace engine
