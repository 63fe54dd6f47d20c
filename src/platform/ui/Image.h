#pragma once

#include "platform/media/Sprite.h"
#include "platform/render/Painter.h"
#include "platform/ui/Graphic.h"

#include <vector>

namespace engine {

enum class ImageType
{
    Simple,
    Filled,
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};

// Where a fill starts: horizontal fills use Left or Right, vertical ones Bottom or Top, radial
// ones the edge whose middle the sweep starts from.
enum class FillOrigin
{
    Bottom,
    Right,
    Top,
    Left,
};

// A sprite (or a plain colour when it has none) in the object's rectangle, tinted by the
// colour; a filled image shows only the fill amount's part of it.
//
//   auto& image = object.AddComponent<engine::Image>();
//   image.SetSprite(sprite);
//   image.SetPreserveAspect(true);                  // centred, whole, in the rectangle
//   image.SetType(engine::ImageType::Filled);
//   image.SetFillAmount(0.5f);
class Image : public Graphic
{
public:
    Image() = default;
    explicit Image(Color color) : Graphic(color) {}

    const Sprite& GetSprite() const { return m_sprite; }
    // A simple image without a sprite in an opaque colour.
    bool IsOpaqueFill() const override;
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    ImageType Type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    // 0..1; values outside are clamped when drawn.
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = amount; }
    // Radial fills sweep clockwise (as seen on screen) when set.
    bool IsFillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    // Keeps the sprite's aspect, centred in the rectangle.
    bool PreservesAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

    void Paint(Painter& painter, const UiPaint& paint) override;

    // The triangles of a radial fill of `rect` (texture region `uv`), for painters and tests.
    static std::vector<Vertex> RadialFill(Rect rect, Rect uv, Color color, float amount, FillOrigin origin,
                                          bool clockwise);

private:
    Rect DrawRect(Rect screenRect) const;

    Sprite m_sprite;
    ImageType m_type { ImageType::Simple };
    FillMethod m_fillMethod { FillMethod::Radial360 };
    FillOrigin m_fillOrigin { FillOrigin::Bottom };
    float m_fillAmount { 1 };
    bool m_fillClockwise { true };
    bool m_preserveAspect { false };
};

} // namespace engine
