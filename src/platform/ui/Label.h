#pragma once

#include "platform/render/Painter.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

// A text in the object's rectangle: plain, or rich text with <b>, <i>, <color=#RRGGBB[AA]>,
// <size=N>, "\n" and <br> (see RichText.h). Lines wrap at spaces to the rectangle's width
// unless wrapping is off; the block is aligned in the rectangle by the alignment.
//
//   auto& label = object.AddComponent<engine::Label>();
//   label.SetText("<b>Hello</b>\nworld");
//   label.SetFontSize(32);
//   label.SetAlignment(engine::TextAnchor::MiddleCenter);
class Label : public Graphic
{
public:
    Label() : Graphic(Color { 0.196f, 0.196f, 0.196f, 1 }) {}
    explicit Label(std::string text) : Label() { m_text = std::move(text); }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // In canvas units; drawn at this times the canvas scale.
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    FontStyle GetFontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style) { m_fontStyle = style; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool IsRichText() const { return m_richText; }
    void SetRichText(bool rich) { m_richText = rich; }
    bool Wraps() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    // A caret before byte `index` of the text (an input field's); -1 for none. Meant for one
    // line of plain text.
    int Caret() const { return m_caret; }
    void SetCaret(int index) { m_caret = index; }
    void SetCaretColor(Color color) { m_caretColor = color; }

    // The style this label is set in at `scale` pixels per canvas unit.
    TextStyle StyleAt(float scale) const;
    void Paint(Painter& painter, const UiPaint& paint) override;

private:
    void PaintCaret(Painter& painter, const UiPaint& paint, const TextStyle& style);

    std::string m_text;
    int m_fontSize { 14 };
    FontStyle m_fontStyle { FontStyle::Normal };
    TextAnchor m_alignment { TextAnchor::UpperLeft };
    bool m_richText { true };
    bool m_wrap { true };
    int m_caret { -1 };
    Color m_caretColor { Color { 0.196f, 0.196f, 0.196f, 1 } };
};

} // namespace engine
