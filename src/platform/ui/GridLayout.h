#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace engine {

// Lays its object's active children out in one row of equal cells, left to right from its
// top-left corner, and sizes its own rectangle to fit them (so that its pivot decides where the
// row sits). Runs in every late update, before the frame is drawn; Apply does it at once.
//
//   Object& dots = parent.CreateChild("Dots");
//   dots.AddComponent<engine::RectTransform>();
//   auto& grid = dots.AddComponent<engine::GridLayout>();
//   grid.SetCellSize({ 24, 24 });
//   grid.SetSpacing(14);
//   // each active child of `dots` now takes the next 24 x 24 cell, 14 apart
class GridLayout : public Component
{
public:
    Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    void Apply();

protected:
    void LateUpdate() override { Apply(); }

private:
    Vector2 m_cellSize { 100, 100 };
    float m_spacing { 0 };
};

} // namespace engine
