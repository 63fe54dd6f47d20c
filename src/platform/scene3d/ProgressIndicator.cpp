/*
 * Waits for a trigger on the animator beside it, then raises the fill from 0 to 1 by frame time
 * and draws it as a flat ring. Update owns the timing and AppendMeshes only reads the fill, so
 * drawing never advances it.
 */
#include "platform/scene3d/ProgressIndicator.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ProgressIndicator::Update()
{
    // The trigger is consumed even while filling, so firing it again restarts the ring from empty.
    if (Animator* animator = GetComponent<Animator>();
        animator != nullptr && animator->ConsumeTrigger(m_trigger))
    {
        m_fill = 0;
        m_filling = true;
    }
    if (!m_filling)
    {
        return;
    }
    float step = GetRuntime().GetTime().DeltaTime();
    // A step of 0.5 s with a fill time of 2 s adds 0.25. A fill time of zero or less fills at
    // once, which also avoids the division.
    m_fill = m_fillSeconds > 0 ? std::min(1.0f, m_fill + step / m_fillSeconds) : 1.0f;
    m_filling = m_fill < 1;
}

void ProgressIndicator::OnDisable()
{
    m_fill = 0;
    m_filling = false;
}

void ProgressIndicator::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    constexpr int kSegments = 48;
    constexpr float kTurn = 6.28318530718f;
    const Object& object = GetObject();
    // A band thicker than the radius closes the hole and gives a full disc.
    float inner = std::max(0.0f, m_radius - m_thickness);
    WorldMesh mesh;
    auto band = [&](float from, float to, Color color, float lift) {
        // Rounding up keeps the pieces no wider than a 48th of a turn: a fill of 0.3 gives 14.4,
        // so 15 equal steps that end exactly at the fill.
        int steps = std::max(1, static_cast<int>(std::ceil((to - from) * kSegments)));
        for (int i = 0; i < steps; ++i)
        {
            // From the top, clockwise as seen from the front (-z).
            float a0 = kTurn * (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
            float a1 = kTurn * (from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps));
            auto at = [&](float angle, float radius) {
                return WorldVertex { object.TransformPoint(
                                         { std::sin(angle) * radius, std::cos(angle) * radius, -lift }),
                                     {},
                                     color };
            };
            WorldVertex o0 = at(a0, m_radius), o1 = at(a1, m_radius), i0 = at(a0, inner), i1 = at(a1, inner);
            mesh.vertices.insert(mesh.vertices.end(), { o0, o1, i1, o0, i1, i0 });
        }
    };
    band(0, 1, m_color.WithAlpha(m_color.a * 0.25f), 0);
    if (m_fill > 0)
    {
        // A hair in front of the track so that the painter's order puts it on top.
        band(0, m_fill, m_color, m_thickness * 0.1f);
    }
    meshes.push_back(std::move(mesh));
}

} // namespace engine
