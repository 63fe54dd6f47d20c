/*
 * Builds small UI scenes for tests, makes mouse events for them and checks the pixels of a
 * screenshot. A scene starts with the canvas, and the other helpers hang children below it or
 * below each other, placing each by a rectangle measured from its parent's bottom left corner. The
 * helpers return references to what they add, so a test can go on configuring it. The pixel
 * helpers only read the screenshot they are given.
 */
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/testing/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace sgtest {

// A canvas root and an event system, as every UI scene has them.
inline engine::Object& MakeCanvas(engine::Scene& scene, float scale = 1)
{
    engine::Object& root = scene.CreateObject("Canvas");
    // At the default scale of 1 the rectangles below the canvas are in screen pixels, so tests can
    // aim the mouse with the same numbers they place with.
    root.AddComponent<engine::Canvas>().SetConstantScale(scale);
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    return root;
}

// A child whose rectangle is `rect` in its parent's units, measured from the parent's bottom left.
inline engine::Object& AddPlaced(engine::Object& parent, const std::string& name, engine::Rect rect)
{
    engine::Object& object = parent.CreateChild(name);
    auto& transform = object.AddComponent<engine::RectTransform>();
    // With the pivot in the bottom left corner, the position is that corner: { 50, 50, 100, 100 }
    // covers 50 to 150 on both axes.
    transform.SetPivot({ 0, 0 });
    transform.Place({ 0, 0 }, { rect.x, rect.y }, { rect.width, rect.height });
    return object;
}

inline engine::Image& AddImage(engine::Object& parent, const std::string& name, engine::Rect rect,
                               engine::Color color)
{
    return AddPlaced(parent, name, rect).AddComponent<engine::Image>(color);
}

inline engine::Label& AddLabel(engine::Object& parent, const std::string& name, engine::Rect rect,
                               const std::string& text, int size,
                               engine::Color color = engine::Color::Black())
{
    auto& label = AddPlaced(parent, name, rect).AddComponent<engine::Label>(text);
    label.SetFontSize(size);
    label.SetColor(color);
    return label;
}

inline engine::Button& AddButton(engine::Object& parent, const std::string& name, engine::Rect rect,
                                 engine::Color color)
{
    engine::Object& object = AddPlaced(parent, name, rect);
    // The image gives the button an area that a raycast can hit; once it stops being a raycast
    // target, clicks pass through to what lies below.
    object.AddComponent<engine::Image>(color);
    return object.AddComponent<engine::Button>();
}

// A texture of one colour, or of `left` and `right` halves.
inline std::shared_ptr<engine::Texture> MakeTexture(int width, int height, engine::Color left,
                                                    engine::Color right)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->name = "generated";
    texture->width = width;
    texture->height = height;
    texture->pixels.resize(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The integer division gives the odd column to the right half: at width 5, columns 0
            // and 1 are left and 2 to 4 are right. At width 1 everything is right.
            engine::Color c = x < width / 2 ? left : right;
            size_t at = static_cast<size_t>((y * width + x) * 4);
            texture->pixels[at] = c.R8();
            texture->pixels[at + 1] = c.G8();
            texture->pixels[at + 2] = c.B8();
            texture->pixels[at + 3] = c.A8();
        }
    }
    return texture;
}

inline engine::InputEvent Mouse(engine::InputEvent::Kind kind, float x, float y)
{
    return engine::InputEvent { .kind = kind, .position = { x, y } };
}

// Asserts a pixel of the last frame, naming what was found.
inline ::testing::AssertionResult PixelNear(const engine::testing::Screenshot& shot, int x, int y,
                                            engine::testing::Pixel expected, int tolerance = 6)
{
    engine::testing::Pixel found = shot.At(x, y);
    if (found.Near(expected, tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << engine::testing::ToString(found) << ", expected "
           << engine::testing::ToString(expected) << " within " << tolerance;
}

inline engine::testing::Pixel Rgb(int r, int g, int b)
{
    return { r, g, b, 255 };
}

// Pixels inside `rect` (screen coordinates) for which `match` holds.
template <class Match>
int CountPixels(const engine::testing::Screenshot& shot, engine::Rect rect, Match&& match)
{
    int count = 0;
    // Both bounds are cut to whole pixels and the upper one is left out. From x 10.5 with width 4
    // the loop visits 10 to 13, and an empty rectangle counts 0.
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
    {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x)
        {
            count += match(shot.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

inline bool IsDark(const engine::testing::Pixel& p)
{
    // Sums the channels and ignores alpha: (83, 83, 83) gives 249 and is dark, while pure red
    // gives 255 and is not.
    return p.r + p.g + p.b < 250;
}

} // namespace sgtest
