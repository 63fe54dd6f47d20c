/*
 * Creates the basic pieces of a screen: a canvas root with its event system, and children with a
 * rectangle and an image, label or button. MakeButton is put together from MakePanel and
 * MakeLabel, so a change to either also changes buttons. The references returned let the caller go
 * on configuring a piece that its object owns.
 */
#include "scenes/UiBuilder.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace UiBuilder {

engine::Object& MakeCanvas(engine::Scene& scene, const std::string& name)
{
    engine::Object& root = scene.CreateObject(name);
    root.AddComponent<engine::Canvas>().SetScaleWithScreenSize({ 1280, 720 }, 0.5f);
    root.AddComponent<engine::EventSystem>();
    return root;
}

engine::Image& MakeBackground(engine::Object& parent, const std::string& name, engine::Color color)
{
    engine::Object& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Stretch();
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

engine::Image& MakePanel(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color)
{
    engine::Object& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

engine::Label& MakeLabel(engine::Object& parent, const std::string& name, const std::string& text,
                         engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, int fontSize,
                         engine::TextAnchor alignment)
{
    engine::Object& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
    auto& label = object.AddComponent<engine::Label>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(Colors::kText);
    return label;
}

engine::Button& MakeButton(engine::Object& parent, const std::string& name, const std::string& text,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color)
{
    engine::Image& image = MakePanel(parent, name, anchor, position, size, color);
    engine::Object& object = image.GetObject();
    auto& button = object.AddComponent<engine::Button>();
    // The size given here is replaced two lines down by a stretch with margins of 8 and 4, so the
    // text follows the button if its rectangle changes later.
    engine::Label& label = MakeLabel(object, "Text", text, { 0.5f, 0.5f }, {}, size, 24);
    label.SetColor(Colors::kButtonText);
    label.GetObject().GetComponent<engine::RectTransform>()->Stretch({ 8, 4 }, { 8, 4 });
    // The text covers nearly the whole button, so it has to let the pointer through to the button
    // under it.
    label.SetRaycastTarget(false);
    return button;
}

engine::Label& ButtonLabel(engine::Button& button)
{
    // Depends on MakeButton creating the label before any other child. Pass just buttons made
    // there, and keep the label at index 0: the component is dereferenced without a test.
    return *button.GetObject().Child(0).GetComponent<engine::Label>();
}

} // namespace UiBuilder
