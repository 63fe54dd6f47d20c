/*
 * Assembles the menu's widgets from UiBuilder parts and MenuPictures sprites. The makers create
 * objects under a given parent and hand back references or pointers into them. MakeBox returns
 * both the screen-wide root, for showing or hiding the whole, and the card, which is where content
 * and a CloseButton go.
 */
#include "scenes/MenuWidgets.h"

#include "scenes/LoginWidgets.h"
#include "scenes/MenuPictures.h"

namespace MenuWidgets {

using engine::Color;
using engine::Object;
using engine::Vector2;
using LoginWidgets::OnClick;

engine::Label& Text(Object& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                    int fontSize, Color color)
{
    engine::Label& label = UiBuilder::MakeLabel(parent, name, "", anchor, position, size, fontSize);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    return label;
}

ButtonParts FaceButton(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                       Vector2 size, Color fill, int fontSize, Color ink)
{
    engine::Button& button = UiBuilder::MakeButton(parent, name, "", anchor, position, size, Color::White());
    auto* face = button.GetObject().GetComponent<engine::Image>();
    // The fill goes into the sprite, which is painted for this size and colour; the image itself
    // stays white so that its tint leaves the paint unchanged.
    face->SetSprite(MenuPictures::ButtonFace(size, fill));
    engine::Label& label = UiBuilder::ButtonLabel(button);
    label.SetFontSize(fontSize);
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetColor(ink);
    return { &button, face, &label };
}

void ShowOnClick(engine::Button& button, Object& target, bool shown)
{
    // The target is passed as a reference beside the handler, so the lambda captures nothing but
    // the flag.
    OnClick(button, target.SelfRef(), [shown](Object& object) { object.SetActive(shown); });
}

Box MakeBox(Object& parent, const std::string& name, Vector2 cardSize, Color backdrop)
{
    Box box;
    box.root = &UiBuilder::MakeBackground(parent, name, backdrop).GetObject();
    engine::Image& card = UiBuilder::MakePanel(*box.root, "Card", kCentre, {}, cardSize, Color::White());
    card.SetSprite(MenuPictures::ButtonFace(cardSize, Color::White()));
    box.card = &card.GetObject();
    return box;
}

engine::Button& CloseButton(Object& card)
{
    engine::Image& image =
        UiBuilder::MakePanel(card, "CloseButton", { 1, 1 }, { -44, -44 }, { 64, 64 }, Color::White());
    image.SetSprite(LoginWidgets::CloseSprite());
    return image.GetObject().AddComponent<engine::Button>();
}

} // namespace MenuWidgets
