/*
 * Builds menu controls as child objects and paints small pictures pixel by pixel. The control
 * builders place a child through AddChild, add the image, button, field or label to it, and return
 * references or plain pointers to components that the new objects own. Flags and the close cross
 * share one painter, which asks a function for the colour of each pixel, so these pictures need no
 * image files.
 */
#include "scenes/UiBuild.h"

#include "platform/Texture.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace sceneui {

namespace {

using engine::Color;

constexpr int kFlagWidth = 48;
constexpr int kFlagHeight = 32;
constexpr int kCrossSize = 32;

// A picture of `width` x `height` whose pixel (x, y from the top left) is `paint(x, y)`.
template <class Paint> engine::Sprite Painted(std::string name, int width, int height, Paint paint)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    // Four bytes a pixel, red, green, blue and alpha, row after row from the top. A flag takes 48
    // * 32 * 4 = 6144 bytes, so the loops below fill the buffer without growing it.
    texture->pixels.reserve(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const Color c = paint(x, y);
            for (uint8_t channel : { c.R8(), c.G8(), c.B8(), c.A8() })
            {
                texture->pixels.push_back(channel);
            }
        }
    }
    return engine::Sprite::Whole(std::move(texture));
}

} // namespace

engine::Object& AddChild(engine::Object& parent, std::string name, const Box& box)
{
    engine::Object& child = parent.CreateChild(std::move(name));
    child.AddComponent<engine::RectTransform>().Place(box.anchor, box.position, box.size);
    return child;
}

engine::Image& AddFill(engine::Object& parent, std::string name, engine::Color color)
{
    // Does not go through AddChild, because a stretched rectangle takes its size from the parent
    // and has no box.
    engine::Object& child = parent.CreateChild(std::move(name));
    child.AddComponent<engine::RectTransform>().Stretch();
    return child.AddComponent<engine::Image>(color);
}

engine::Image& AddImage(engine::Object& parent, std::string name, const Box& box, engine::Color color)
{
    return AddChild(parent, std::move(name), box).AddComponent<engine::Image>(color);
}

engine::Label& AddText(engine::Object& parent, std::string name, const Box& box, int fontSize,
                       engine::TextAnchor alignment, engine::Color color)
{
    engine::Label& label = AddChild(parent, std::move(name), box).AddComponent<engine::Label>();
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    // Texts never take the pointer from the control they sit on.
    label.SetRaycastTarget(false);
    return label;
}

ButtonParts AddButton(engine::Object& parent, std::string name, const Box& box, engine::Color fill,
                      engine::Color ink, int fontSize)
{
    engine::Object& object = AddChild(parent, std::move(name), box);
    object.AddComponent<engine::Image>(fill);
    ButtonParts parts;
    parts.button = &object.AddComponent<engine::Button>();
    // The image and the button share one object, while the label needs a child of its own to be
    // inset by 8 units at the left and right. The label is no raycast target, so a press on the
    // text still reaches the button.
    engine::Object& text = object.CreateChild("Label");
    text.AddComponent<engine::RectTransform>().Stretch({ 8, 0 }, { 8, 0 });
    parts.label = &text.AddComponent<engine::Label>();
    parts.label->SetFontSize(fontSize);
    parts.label->SetAlignment(engine::TextAnchor::MiddleCenter);
    parts.label->SetColor(ink);
    parts.label->SetRaycastTarget(false);
    return parts;
}

FieldParts AddInputField(engine::Object& parent, std::string name, const Box& box, engine::ContentType type,
                         int fontSize)
{
    engine::Object& object = AddChild(parent, std::move(name), box);
    object.AddComponent<engine::Image>(palette::kFieldFill);
    FieldParts parts;
    parts.field = &object.AddComponent<engine::InputField>();
    parts.field->SetContentType(type);

    // Makes the placeholder and the typed text with the same margins, size and alignment, so that
    // the one appears exactly where the other did. Change the layout here and both lines keep
    // matching.
    auto addLine = [&](const char* lineName, Color color) -> engine::Label& {
        engine::Object& line = object.CreateChild(lineName);
        line.AddComponent<engine::RectTransform>().Stretch({ 14, 0 }, { 14, 0 });
        engine::Label& label = line.AddComponent<engine::Label>();
        label.SetFontSize(fontSize);
        label.SetAlignment(engine::TextAnchor::MiddleLeft);
        label.SetColor(color);
        label.SetRaycastTarget(false);
        return label;
    };
    parts.placeholder = &addLine("Placeholder", palette::kMutedInk);
    parts.placeholder->SetFontStyle(engine::FontStyle::Italic);
    parts.placeholder->SetWrap(false);
    parts.field->SetPlaceholder(parts.placeholder);
    parts.field->SetTextComponent(&addLine("Text", palette::kInk));
    return parts;
}

engine::Sprite FlagSprite(LanguageType language)
{
    const Color white { 1, 1, 1, 1 };
    // The painters below capture their colours by reference, which holds because Painted calls
    // them before it returns and does not keep them. English leaves the switch and is drawn after
    // it, as is a value that has no case.
    switch (language)
    {
    case LanguageType::Espanol:
    {
        const Color red = Color::Rgba8(198, 11, 30);
        const Color yellow = Color::Rgba8(255, 196, 0);
        return Painted("flag-es", kFlagWidth, kFlagHeight, [&](int, int y) {
            // Rows 0 to 7 and 24 to 31 are red and the 16 rows between are yellow, so the middle
            // band is twice as high as an outer one.
            return y < kFlagHeight / 4 || y >= kFlagHeight * 3 / 4 ? red : yellow;
        });
    }
    case LanguageType::French:
    {
        const Color blue = Color::Rgba8(0, 35, 149);
        const Color red = Color::Rgba8(237, 41, 57);
        return Painted("flag-fr", kFlagWidth, kFlagHeight, [&](int x, int) {
            // Three columns of 16 pixels: blue up to x = 15, white up to x = 31, then red.
            return x < kFlagWidth / 3 ? blue : x < kFlagWidth * 2 / 3 ? white : red;
        });
    }
    case LanguageType::English:
        break;
    }
    const Color red = Color::Rgba8(206, 17, 36);
    return Painted("flag-en", kFlagWidth, kFlagHeight, [&](int x, int y) {
        // Doubling the coordinates measures from the true centre, which falls between two pixels
        // when the side is even. For a width of 48, 2 * x - 47 stays within 6 for x = 21 to 26,
        // and for a height of 32 the rows are 13 to 18, so both bars are 6 pixels thick and
        // centred.
        const bool bar = std::abs(2 * x + 1 - kFlagWidth) <= 6 || std::abs(2 * y + 1 - kFlagHeight) <= 6;
        return bar ? red : white;
    });
}

engine::Sprite CloseSprite()
{
    return Painted("close", kCrossSize, kCrossSize, [](int x, int y) {
        const int inset = 7;
        const bool inside = x >= inset && x < kCrossSize - inset && y >= inset && y < kCrossSize - inset;
        // The two diagonals of the square, three pixels wide along a row: x - y from -1 to 1, and
        // x + y from 30 to 32. The inset cuts them to pixels 7 to 24, and the rest stays
        // transparent so that the button shows through.
        const bool stroke = std::abs(x - y) <= 1 || std::abs(x + y + 1 - kCrossSize) <= 1;
        return inside && stroke ? palette::kInk : Color::Clear();
    });
}

} // namespace sceneui
