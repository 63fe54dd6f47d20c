/*
 * Builds the panel menu's controls by calling UiBuilder and LoginWidgets, then adjusting the
 * objects they return. Labels and placeholders take a text id as their object name, which is how
 * the menu later finds and fills them. The functions return references to what they made under the
 * caller's parent, so callers go on configuring it in place. The click helpers add handlers to a
 * button that already exists.
 */
#include "scenes/PanelWidgets.h"

#include "platform/ui/RectTransform.h"
#include "scenes/LoginWidgets.h"
#include "scenes/UiBuilder.h"

namespace PanelWidgets {

engine::Label& Text(engine::Object& parent, const std::string& id, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, int fontSize, engine::Color color,
                    bool bold)
{
    engine::Label& label = UiBuilder::MakeLabel(parent, id, "", anchor, position, size, fontSize);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    if (bold)
    {
        label.SetFontStyle(engine::FontStyle::Bold);
    }
    return label;
}

engine::Button& Button(engine::Object& parent, const std::string& name, const std::string& id,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       engine::Color fill, int fontSize, engine::Color ink)
{
    engine::Button& button = UiBuilder::MakeButton(parent, name, "", anchor, position, size, fill);
    engine::Label& label = UiBuilder::ButtonLabel(button);
    // The id goes on the label's object, while `name` stays on the button's own.
    label.GetObject().SetName(id);
    label.SetFontSize(fontSize);
    label.SetColor(ink);
    label.SetFontStyle(engine::FontStyle::Bold);
    return button;
}

engine::Button& IconButton(engine::Object& parent, const std::string& name, const engine::Sprite& icon,
                           engine::Vector2 anchor, engine::Vector2 position, float size, engine::Color fill)
{
    engine::Image& ground = UiBuilder::MakePanel(parent, name, anchor, position, { size, size }, fill);
    // The picture covers 70% of the square, so a size of 100 gives a 70 by 70 icon. It ignores
    // raycasts so that clicks land on the ground, whose object carries the button.
    engine::Image& picture =
        Picture(ground.GetObject(), "Icon", icon, kCentre, {}, { size * 0.7f, size * 0.7f });
    picture.SetRaycastTarget(false);
    return ground.GetObject().AddComponent<engine::Button>();
}

engine::Image& Picture(engine::Object& parent, const std::string& name, const engine::Sprite& sprite,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size)
{
    engine::Image& image = UiBuilder::MakePanel(parent, name, anchor, position, size, engine::Color::White());
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    return image;
}

engine::InputField& Field(engine::Object& parent, const std::string& name, const std::string& placeholderId,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          engine::ContentType type)
{
    LoginWidgets::Field field = LoginWidgets::MakeInputField(parent, name, anchor, position, size, type);
    field.placeholder->GetObject().SetName(placeholderId);
    field.placeholder->SetFontSize(26);
    // The field writes its own text into this label every frame.
    engine::Object& text = *field.field->GetObject().FindChild("Text");
    text.SetName(name + "TextEmptyAtLaunch");
    text.GetComponent<engine::Label>()->SetFontSize(26);
    return *field.field;
}

engine::Slider& ProgressBar(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, engine::Color fill)
{
    engine::Image& track =
        UiBuilder::MakePanel(parent, name, anchor, position, size, engine::Color::Rgba8(225, 220, 214));
    engine::Slider& slider = track.GetObject().AddComponent<engine::Slider>();
    engine::Object& area = track.GetObject().CreateChild("FillArea");
    // Insets of 3 on each side keep a rim of the track visible around the fill.
    area.AddComponent<engine::RectTransform>().Stretch({ 3, 3 }, { 3, 3 });
    engine::Image& bar = UiBuilder::MakeBackground(area, "Fill", fill);
    slider.SetFillRect(bar.GetObject().GetComponent<engine::RectTransform>());
    // Progress is shown, never set by hand.
    slider.SetInteractable(false);
    // A slider that isn't interactable shows its disabled colour, and white as a tint leaves
    // `fill` unchanged.
    slider.SetColors({ .disabled = engine::Color::White() });
    return slider;
}

engine::Object& Screen(engine::Object& parent, const std::string& name, engine::Color ground)
{
    return UiBuilder::MakeBackground(parent, name, ground).GetObject();
}

engine::Object& Dialog(engine::Object& parent, const std::string& name, engine::Vector2 cardSize)
{
    engine::Object& overlay = UiBuilder::MakeBackground(parent, name, Colors::kDim).GetObject();
    engine::Object& card =
        UiBuilder::MakePanel(overlay, "Card", kCentre, {}, cardSize, Colors::kCard).GetObject();
    // Hiding the overlay hides the card with it. To open the dialog, a caller activates the card's
    // parent, not the card.
    overlay.SetActive(false);
    return card;
}

void OnClick(engine::Button& button, std::function<void()> action)
{
    button.OnClick().AddPersistent(std::move(action));
}

void ShowOnClick(engine::Button& button, engine::Ref<engine::Object> target, bool shown)
{
    // The lambda holds a Ref, not a pointer, so a click after the target is gone finds null and
    // does nothing.
    OnClick(button, [target, shown] {
        if (engine::Object* object = target.Get())
        {
            object->SetActive(shown);
        }
    });
}

} // namespace PanelWidgets
