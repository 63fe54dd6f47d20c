/*
 * Draws the text at the canvas scale and, when a caret offset is set, a blinking bar placed by
 * measuring the text. Both use the style from StyleAt, which keeps their sizes in step.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextStyle Label::StyleAt(float scale) const
{
    TextStyle style;
    // Rounded to whole pixels and never below 1: size 14 at scale 1.5 gives 21.
    style.sizePixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * scale)));
    style.fontStyle = m_fontStyle;
    style.color = DrawnColor();
    style.alignment = m_alignment;
    style.richText = m_richText;
    style.wrap = m_wrap;
    style.tagSizeScale = scale;
    return style;
}

void Label::Paint(Painter& painter, const UiPaint& paint)
{
    TextStyle style = StyleAt(paint.scale.y);
    if (!m_text.empty())
    {
        painter.DrawText(m_text, style, paint.screenRect, paint.alpha);
    }
    if (m_caret >= 0)
    {
        PaintCaret(painter, paint, style);
    }
}

void Label::PaintCaret(Painter& painter, const UiPaint& paint, const TextStyle& style)
{
    // Blinks twice a second, shown in the first half of each period.
    if (std::fmod(paint.timeSeconds, 1.0) >= 0.5)
    {
        return;
    }
    // The offset is stored apart from the text, so it may lie beyond the end of a shorter one.
    size_t caret = std::min(static_cast<size_t>(m_caret), m_text.size());
    TextStyle plain = style;
    plain.richText = false;
    Vector2 whole = painter.MeasureText(m_text, plain);
    Vector2 before = painter.MeasureText(std::string_view(m_text).substr(0, caret), plain);
    // Empty text may measure no height, so a sample character supplies it.
    float lineHeight = whole.y > 0 ? whole.y : painter.MeasureText("|", plain).y;
    const Rect& rect = paint.screenRect;
    // Relies on anchor values running in rows of three from the top left: value 4 gives column 1
    // and row 1, which puts half the spare width before the line.
    int column = static_cast<int>(style.alignment) % 3;
    int row = static_cast<int>(style.alignment) / 3;
    float x = rect.x + (rect.width - whole.x) * (column * 0.5f) + before.x;
    float top = row == 0   ? rect.YMax()
                : row == 1 ? rect.y + (rect.height + lineHeight) / 2
                           : rect.y + lineHeight;
    Color color = m_caretColor;
    color.a *= paint.alpha;
    painter.FillRect({ std::floor(x), top - lineHeight, std::max(1.0f, paint.scale.x), lineHeight }, color);
}

} // namespace engine
