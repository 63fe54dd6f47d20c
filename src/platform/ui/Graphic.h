#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Rect.h"

namespace engine {

class Painter;

// Where and how a graphic is drawn this frame.
struct UiPaint
{
    Rect screenRect;
    // Pixels per canvas unit along each axis.
    Vector2 scale { 1, 1 };
    // Opacity of the canvas groups above.
    float alpha { 1 };
    // Unscaled seconds since start, for blinking carets.
    double timeSeconds { 0 };
};

// A UI component that draws in its object's rectangle and can be hit by pointers.
//
//   class Swatch : public engine::Graphic
//   {
//   public:
//       void Paint(engine::Painter& painter, const engine::UiPaint& paint) override
//       {
//           engine::Color color = DrawnColor();
//           color.a *= paint.alpha; // the canvas groups' opacity
//           painter.FillRect(paint.screenRect, color);
//       }
//   };
class Graphic : public Component
{
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // Multiplies the colour when drawn; a selectable sets it for its state (pressed, ...).
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    // The colour actually drawn: colour times tint.
    Color DrawnColor() const { return m_color * m_tint; }
    // Pointers stop at this graphic (or pass through it when off).
    bool IsRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    virtual void Paint(Painter& painter, const UiPaint& paint) = 0;
    // Whether Paint covers its whole rectangle with one opaque colour (at full group opacity), so
    // that nothing drawn before it under that rectangle shows.
    virtual bool IsOpaqueFill() const { return false; }
    // Whether a screen point lies on the graphic drawn in `screenRect`.
    virtual bool HitTest(Vector2 point, Rect screenRect) const { return screenRect.Contains(point); }

protected:
    explicit Graphic(Color color = Color::White()) : m_color(color) {}

private:
    Color m_color;
    Color m_tint { Color::White() };
    bool m_raycastTarget { true };
};

} // namespace engine
