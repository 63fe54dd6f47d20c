/*
 * Creates the menus' interface objects in code, from plain panels up to whole dialogs. Almost
 * everything rests on two builders: MakeBackground stretches an image over its parent, and
 * MakePanel places one of a fixed size. Labels, buttons, fields and boxes add components and
 * children to those and return references or pointers to the parts, for the caller to configure
 * further. Some helpers find parts again by child index or by name, so the order and names of the
 * children made here must be kept in step with them.
 */
#include "scenes/UiBuilder.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MenuPictures.h"

namespace UiBuilder {

using engine::Color;
using engine::Object;
using engine::Vector2;

namespace {

engine::Label& AddFieldLine(Object& field, const char* name, Color color)
{
    Object& line = field.CreateChild(name);
    // Placeholder and typed text share these insets, font size and alignment, so the two lines sit
    // in the same place in the field.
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

// The action is moved into the button's click event, so whatever it captures has to stay valid for
// as long as the button can be clicked.
void OnClick(engine::Button& button, std::function<void()> action)
{
    button.OnClick().AddPersistent(std::move(action));
}

// `shown` is fixed when the button is bound: true makes an opening button, false a closing one. It
// does not toggle.
void ShowOnClick(engine::Button& button, engine::Ref<Object> target, bool shown)
{
    OnClick(button, std::move(target), [shown](Object& object) { object.SetActive(shown); });
}

Object& MakeCanvas(engine::Scene& scene, const std::string& name)
{
    Object& root = scene.CreateObject(name);
    root.AddComponent<engine::Canvas>().SetScaleWithScreenSize({ 1280, 720 }, 0.5f);
    root.AddComponent<engine::EventSystem>();
    return root;
}

// The image covers the whole parent. For a margin, the caller calls Stretch again on the
// RectTransform with insets.
engine::Image& MakeBackground(Object& parent, const std::string& name, Color color)
{
    Object& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Stretch();
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

Object& Screen(Object& parent, const std::string& name, Color ground)
{
    return MakeBackground(parent, name, ground).GetObject();
}

// `position` leads from the anchor point to the panel's centre, not to a corner, so a panel
// against an edge needs half its size added to the margin.
engine::Image& MakePanel(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         Vector2 size, Color color)
{
    Object& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

engine::Image& Picture(Object& parent, const std::string& name, const engine::Sprite& sprite, Vector2 anchor,
                       Vector2 position, Vector2 size)
{
    engine::Image& image = MakePanel(parent, name, anchor, position, size, Color::White());
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    return image;
}

// Leaves the label's raycast as it is; Text and MakeButton turn it off so that the label does not
// take clicks meant for what lies under it.
engine::Label& MakeLabel(Object& parent, const std::string& name, const std::string& text, Vector2 anchor,
                         Vector2 position, Vector2 size, int fontSize, engine::TextAnchor alignment)
{
    Object& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
    auto& label = object.AddComponent<engine::Label>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(Colors::kText);
    return label;
}

// Starts with an empty string, so nothing is shown until a caller or a manager sets the text.
engine::Label& Text(Object& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                    int fontSize, Color color, bool bold)
{
    engine::Label& label = MakeLabel(parent, name, "", anchor, position, size, fontSize);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    if (bold)
    {
        label.SetFontStyle(engine::FontStyle::Bold);
    }
    return label;
}

engine::Button& MakeButton(Object& parent, const std::string& name, const std::string& text, Vector2 anchor,
                           Vector2 position, Vector2 size, Color color)
{
    engine::Image& image = MakePanel(parent, name, anchor, position, size, color);
    Object& object = image.GetObject();
    auto& button = object.AddComponent<engine::Button>();
    engine::Label& label = MakeLabel(object, "Text", text, { 0.5f, 0.5f }, {}, size, 24);
    label.SetColor(Colors::kButtonText);
    // Replaces the fixed rectangle given to MakeLabel: the label now follows the button when it is
    // resized. A button 220 x 90 leaves 204 x 82 for the text.
    label.GetObject().GetComponent<engine::RectTransform>()->Stretch({ 8, 4 }, { 8, 4 });
    label.SetRaycastTarget(false);
    return button;
}

// Counts on the label being child 0, as MakeButton leaves it. Don't pass a button from IconButton,
// whose first child is a picture, or from CloseButton, which has no child.
engine::Label& ButtonLabel(engine::Button& button)
{
    return *button.GetObject().Child(0).GetComponent<engine::Label>();
}

ButtonParts StyledButton(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         Vector2 size, Color fill, int fontSize, Color ink, bool bold)
{
    engine::Button& button = MakeButton(parent, name, "", anchor, position, size, fill);
    engine::Label& label = ButtonLabel(button);
    label.SetFontSize(fontSize);
    label.SetColor(ink);
    if (bold)
    {
        label.SetFontStyle(engine::FontStyle::Bold);
    }
    return { &button, button.GetObject().GetComponent<engine::Image>(), &label };
}

ButtonParts FaceButton(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                       Vector2 size, Color fill, int fontSize, Color ink)
{
    // The image stays white and the fill is drawn into the face. To recolour such a button, set a
    // new face, as the deletion box does.
    ButtonParts parts =
        StyledButton(parent, name, anchor, position, size, Color::White(), fontSize, ink, true);
    parts.face->SetSprite(MenuPictures::ButtonFace(size, fill));
    return parts;
}

engine::Button& Button(Object& parent, const std::string& name, const std::string& id, Vector2 anchor,
                       Vector2 position, Vector2 size, Color fill, int fontSize, Color ink)
{
    ButtonParts parts = StyledButton(parent, name, anchor, position, size, fill, fontSize, ink, true);
    // The id replaces "Text" as the label object's name, so a search for "Text" no longer finds
    // it; ButtonLabel still does, as it goes by index.
    parts.label->GetObject().SetName(id);
    return *parts.button;
}

engine::Button& IconButton(Object& parent, const std::string& name, const engine::Sprite& icon,
                           Vector2 anchor, Vector2 position, float size, Color fill)
{
    engine::Image& ground = MakePanel(parent, name, anchor, position, { size, size }, fill);
    // The icon takes 0.7 of the button: at size 60 it is 42 wide, with 9 units free on each side.
    // Its raycast is turned off so that the ground, which carries the button, gets the click.
    engine::Image& picture =
        Picture(ground.GetObject(), "Icon", icon, kCentre, {}, { size * 0.7f, size * 0.7f });
    picture.SetRaycastTarget(false);
    return ground.GetObject().AddComponent<engine::Button>();
}

engine::Button& CloseButton(Object& card, float size)
{
    // A margin of 12 from the card's corner to the cross's box.
    const float inset = -(size / 2 + 12);
    // Both offsets are negative, to go left and down from the top right corner. With size 40 the
    // inset is -(20 + 12) = -32, so the cross's box lies between 12 and 52 units from each edge.
    engine::Image& image =
        MakePanel(card, "CloseButton", kTopRight, { inset, inset }, { size, size }, Color::White());
    image.SetSprite(MenuPictures::Close(Colors::kText));
    return image.GetObject().AddComponent<engine::Button>();
}

FieldParts MakeInputField(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size, engine::ContentType type)
{
    Object& object = MakePanel(parent, name, anchor, position, size, Colors::kField).GetObject();
    FieldParts parts;
    parts.field = &object.AddComponent<engine::InputField>();
    parts.field->SetContentType(type);
    parts.placeholder = &AddFieldLine(object, "Placeholder", Colors::kMuted);
    parts.placeholder->SetFontStyle(engine::FontStyle::Italic);
    parts.field->SetPlaceholder(parts.placeholder);
    // The typed text's label is not part of FieldParts; Field gets it back by the name "Text", so
    // the two must agree on that name.
    parts.field->SetTextComponent(&AddFieldLine(object, "Text", Colors::kText));
    return parts;
}

engine::InputField& Field(Object& parent, const std::string& name, const std::string& placeholderId,
                          Vector2 anchor, Vector2 position, Vector2 size, engine::ContentType type)
{
    FieldParts field = MakeInputField(parent, name, anchor, position, size, type);
    // The placeholder is renamed before the search for "Text" below, so the id must not itself be
    // "Text", or the search could find the placeholder.
    field.placeholder->GetObject().SetName(placeholderId);
    field.placeholder->SetFontSize(26);
    // The field writes its own text into this label every frame.
    Object& text = *field.field->GetObject().FindChild("Text");
    // Renaming has to follow the search. For a field named "Age" the label becomes
    // "AgeTextEmptyAtLaunch".
    text.SetName(name + "TextEmptyAtLaunch");
    text.GetComponent<engine::Label>()->SetFontSize(26);
    return *field.field;
}

// Several fields may share one button. The pointers are used without a check, so none may be null;
// an empty list does nothing.
void SubmitWith(std::initializer_list<engine::InputField*> fields, engine::Button& button)
{
    for (engine::InputField* field : fields)
    {
        field->SetSubmitButton(&button);
    }
}

engine::Slider& ProgressBar(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                            Vector2 size, Color fill)
{
    engine::Image& track = MakePanel(parent, name, anchor, position, size, Color::Rgba8(225, 220, 214));
    engine::Slider& slider = track.GetObject().AddComponent<engine::Slider>();
    Object& area = track.GetObject().CreateChild("FillArea");
    // The fill moves inside this area, not the track, which keeps a 3 unit rim: a track of 300 x
    // 20 leaves 294 x 14 for the bar.
    area.AddComponent<engine::RectTransform>().Stretch({ 3, 3 }, { 3, 3 });
    engine::Image& bar = MakeBackground(area, "Fill", fill);
    slider.SetFillRect(bar.GetObject().GetComponent<engine::RectTransform>());
    // Progress is shown, never set by hand.
    slider.SetInteractable(false);
    // A slider that can't be used takes its disabled colour, so that colour is set to white to
    // keep the bar's own fill.
    slider.SetColors({ .disabled = Color::White() });
    return slider;
}

// The card is a child of the backdrop, so switching the root shows or hides both. The backdrop's
// raycast is left on, which keeps clicks from the controls beneath it.
Box Overlay(Object& parent, const std::string& name, Vector2 cardSize, Color backdrop, Color cardColor)
{
    Box box;
    box.root = &Screen(parent, name, backdrop);
    box.card = &MakePanel(*box.root, "Card", kCentre, {}, cardSize, cardColor).GetObject();
    return box;
}

// Gives the card a drawn face of its own size and, unlike Dialog, leaves the box active; a caller
// that wants it closed at first hides the root.
Box MakeBox(Object& parent, const std::string& name, Vector2 cardSize, Color backdrop)
{
    Box box = Overlay(parent, name, cardSize, backdrop, Color::White());
    box.card->GetComponent<engine::Image>()->SetSprite(MenuPictures::ButtonFace(cardSize, Color::White()));
    return box;
}

Object& Dialog(Object& parent, const std::string& name, Vector2 cardSize)
{
    Box box = Overlay(parent, name, cardSize, Colors::kShade, Colors::kCard);
    box.root->SetActive(false);
    // Returns the card to be filled, not the hidden root. To open the dialog, activate the object
    // called `name` under `parent`; activating the card alone shows nothing.
    return *box.card;
}

} // namespace UiBuilder
