/*
 * Builds input fields and paints small sprites in code for the sign-in screens. A field is one
 * panel object that carries the InputField, with two child labels for the hint and the typed text.
 * The pictures go through one painter, which asks a callback for the colour at each pixel and
 * fills a texture that the returned sprite refers to.
 */
#include "scenes/LoginWidgets.h"

#include "platform/media/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/UiBuilder.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace LoginWidgets {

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
    // Four bytes a pixel, so a 48 x 32 flag takes 6144. The loop below must push R, G, B, A in
    // that order for every pixel, or the channels shift.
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

engine::Label& AddLine(engine::Object& field, const char* name, Color color)
{
    engine::Object& line = field.CreateChild(name);
    line.AddComponent<engine::RectTransform>().Stretch({ 14, 0 }, { 14, 0 });
    engine::Label& label = line.AddComponent<engine::Label>();
    label.SetFontSize(22);
    label.SetAlignment(engine::TextAnchor::MiddleLeft);
    label.SetColor(color);
    label.SetWrap(false);
    // The field under it takes the click.
    label.SetRaycastTarget(false);
    return label;
}

} // namespace

Field MakeInputField(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size, engine::ContentType type)
{
    engine::Object& object =
        UiBuilder::MakePanel(parent, name, anchor, position, size, Colors::kField).GetObject();
    Field parts;
    parts.field = &object.AddComponent<engine::InputField>();
    parts.field->SetContentType(type);
    parts.placeholder = &AddLine(object, "Placeholder", Colors::kMuted);
    parts.placeholder->SetFontStyle(engine::FontStyle::Italic);
    parts.field->SetPlaceholder(parts.placeholder);
    parts.field->SetTextComponent(&AddLine(object, "Text", UiBuilder::Colors::kText));
    return parts;
}

void SubmitWith(std::initializer_list<engine::InputField*> fields, engine::Button& button)
{
    for (engine::InputField* field : fields)
    {
        field->SetSubmitButton(&button);
    }
}

engine::Sprite FlagSprite(LanguageType language)
{
    const Color white { 1, 1, 1, 1 };
    switch (language)
    {
    case LanguageType::Espanol:
    {
        const Color red = Color::Rgba8(198, 11, 30);
        const Color yellow = Color::Rgba8(255, 196, 0);
        // Rows 0 to 7 and 24 to 31 are red and the 16 between are yellow. The lambda may capture
        // locals by reference because Painted has finished calling it when it returns.
        return Painted("flag-es", kFlagWidth, kFlagHeight, [&](int, int y) {
            return y < kFlagHeight / 4 || y >= kFlagHeight * 3 / 4 ? red : yellow;
        });
    }
    case LanguageType::French:
    {
        const Color blue = Color::Rgba8(0, 35, 149);
        const Color red = Color::Rgba8(237, 41, 57);
        // Three equal bands of 16 columns: 0 to 15 blue, 16 to 31 white, 32 to 47 red.
        return Painted("flag-fr", kFlagWidth, kFlagHeight, [&](int x, int) {
            return x < kFlagWidth / 3 ? blue : x < kFlagWidth * 2 / 3 ? white : red;
        });
    }
    case LanguageType::English:
        // English leaves the switch and is painted below, as is a value without a case, so a flag
        // is returned for any input.
        break;
    }
    const Color red = Color::Rgba8(206, 17, 36);
    return Painted("flag-en", kFlagWidth, kFlagHeight, [&](int x, int y) {
        // Doubling the coordinates centres the bars on an even size without fractions: columns 21
        // to 26 and rows 13 to 18 pass, six each.
        const bool bar = std::abs(2 * x + 1 - kFlagWidth) <= 6 || std::abs(2 * y + 1 - kFlagHeight) <= 6;
        return bar ? red : white;
    });
}

engine::Sprite CloseSprite()
{
    return Painted("close", kCrossSize, kCrossSize, [](int x, int y) {
        // The strokes stay within pixels 8 to 23 both ways, leaving a clear margin. Each diagonal
        // is three pixels wide; the second one takes x + y from 30 to 32.
        const int inset = 8;
        const bool inside = x >= inset && x < kCrossSize - inset && y >= inset && y < kCrossSize - inset;
        const bool stroke = std::abs(x - y) <= 1 || std::abs(x + y + 1 - kCrossSize) <= 1;
        return inside && stroke ? UiBuilder::Colors::kText : Color::Clear();
    });
}

} // namespace LoginWidgets
