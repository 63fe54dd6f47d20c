/*
 * Builds the profile selection, creation and editing screens with their message boxes, and hooks
 * them up to the classic menu's managers. The selection screen comes first because its manager is
 * handed to the builders of the editing screen and the last boxes, which store references in it.
 * Each builder makes the objects, keeps raw pointers to the parts while it works, then gives the
 * managers references to them and binds the buttons to their methods. Labels start out empty;
 * those references let the managers and MenuTexts fill them. Creation order matters, since it
 * fixes both child indices and drawing order.
 */
#include "scenes/ProfileScreens.h"

#include "classic_menu/MainManager.h"
#include "classic_menu/MenuTexts.h"
#include "classic_menu/OnClickProfileItem.h"
#include "classic_menu/ProfileAddMsgManager.h"
#include "classic_menu/ProfileContentCtrl.h"
#include "classic_menu/ProfileDelMsgManager.h"
#include "classic_menu/ProfileEditorMsg.h"
#include "classic_menu/ProfileEditorSelChar.h"
#include "classic_menu/ProfileSelChar.h"
#include "classic_menu/ProfileSelectManager.h"
#include "classic_menu/ProfileSelectMsgManager.h"
#include "classic_menu/Profile_Add_Manager.h"
#include "classic_menu/Profile_Editor_Manager.h"
#include "classic_menu/Profile_Select_Item.h"
#include "core/GB.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MenuPictures.h"
#include "scenes/UiBuilder.h"

#include <string>

namespace {

using engine::Color;
using engine::Object;
using engine::Ref;
using engine::Vector2;
using namespace UiBuilder;

// The list area's height: cells of 180 x 220.
constexpr float kListHeight = 320;
// The same value widens the list area and spaces its grid, so six cells fill the area exactly: 6 *
// 180 + 5 * 14 = 1150.
constexpr float kCellSpacing = 14;

// The orange frame that marks the chosen item or character: a face a little larger than the
// item, drawn behind its card.
engine::Image& SelectionFrame(Object& parent, Vector2 size)
{
    // Callers make the frame before the card or picture: as the first child it is drawn under them
    // and sits at index 0.
    engine::Image& frame = MakeBackground(parent, "Frame", Color::White());
    frame.SetSprite(MenuPictures::ButtonFace(size, Colors::kOrange));
    frame.SetRaycastTarget(false);
    // Hidden until something is chosen; the preview in BuildEditorScreen switches its own frame on
    // at once.
    frame.GetObject().SetActive(false);
    return frame;
}

// Leaves the sprite unset: AddCharacterButtons sets it straight away, while the screens and boxes
// hand the image to a manager or message component. With raycasts off, a click goes to the button
// underneath.
engine::Image& Picture(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                       Vector2 size)
{
    engine::Image& picture = MakePanel(parent, name, anchor, position, size, Color::White());
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);
    return picture;
}

// A profile item: child 0 its frame, child 1 the card holding the picture (its child 0) and the
// name (its child 1), then the edit and delete buttons.
Object& MakeProfileItem(Object& parent)
{
    Object& item = parent.CreateChild("ProfileItem");
    item.AddComponent<engine::RectTransform>();
    // The clear image is the item's click area: the frame, card, picture and name all have their
    // raycasts turned off, so a click on the item has to land here.
    item.AddComponent<engine::Image>().SetColor(Color::Clear());
    item.AddComponent<Profile_Select_Item>();
    // One click component serves the item's own button and the two small ones, each bound to a
    // different method of it.
    OnClickProfileItem& click = item.AddComponent<OnClickProfileItem>();
    OnClick(item.AddComponent<engine::Button>(), RefTo(click), &OnClickProfileItem::ClickProfileItem);
    // The frame takes the full 180 x 220 and the card is inset by 7 on each side, 180 - 14 = 166
    // by 220 - 14 = 206, which leaves a 7 unit orange border while the frame is shown. A new inset
    // needs a new face size too.
    SelectionFrame(item, { 180, 220 });
    engine::Image& card = MakeBackground(item, "Card", Color::White());
    card.GetObject().GetComponent<engine::RectTransform>()->Stretch({ 7, 7 }, { 7, 7 });
    card.SetSprite(MenuPictures::ButtonFace({ 166, 206 }, Color::White()));
    card.SetRaycastTarget(false);
    Picture(card.GetObject(), "Picture", kTop, { 0, -78 }, { 140, 140 });
    engine::Label& name = Text(card.GetObject(), "Name", kBottom, { 0, 34 }, { 160, 40 }, 26);
    name.SetFontStyle(engine::FontStyle::Bold);
    const struct
    {
        const char* name;
        float x;
        const engine::Sprite& icon;
        void (OnClickProfileItem::*action)();
    } buttons[] = { { "EditButton", -52, MenuPictures::EditIcon(), &OnClickProfileItem::ClickEditBtn },
                    { "RemoveButton", 52, MenuPictures::RemoveIcon(), &OnClickProfileItem::ClickRemove } };
    for (const auto& b : buttons)
    {
        // Positions count from the middle of the item's bottom edge. At y -28 a 64 unit icon
        // reaches from 4 above that edge to 60 below it, and x of -52 and 52 leaves 40 units
        // between the two.
        engine::Image& icon = MakePanel(item, b.name, { 0.5f, 0 }, { b.x, -28 }, { 64, 64 }, Color::White());
        icon.SetSprite(b.icon);
        OnClick(icon.GetObject().AddComponent<engine::Button>(), RefTo(click), b.action);
    }
    return item;
}

// The dot's face is drawn white and its colour sits on the image, so a dot can change colour
// without a new sprite.
Object& MakeDot(Object& parent)
{
    engine::Image& dot = MakeBackground(parent, "Dot", ProfileSelectManager::kDotOff);
    dot.SetSprite(MenuPictures::ButtonFace({ 24, 24 }, Color::White()));
    dot.SetRaycastTarget(false);
    return dot.GetObject();
}

// Sets `out` to the new manager, which BuildEditing and BuildSelectionBoxes need. Unlike the
// creation and editing screens, this one is not hidden at the end.
void BuildSelection(Object& canvas, MainManager& menu, MenuTexts& texts, ProfileSelectManager*& out)
{
    engine::Image& screen = MakeBackground(canvas, "ProfileSel", Colors::kSunny);
    menu.m_Profile_Sel = screen.GetObject().SelfRef();
    ProfileSelectManager& manager = screen.GetObject().AddComponent<ProfileSelectManager>();
    out = &manager;
    manager._characters = MenuPictures::Characters();
    engine::Label& title = Text(screen.GetObject(), "Title", kTop, { 0, -80 }, { 1000, 80 }, 52);
    title.SetFontStyle(engine::FontStyle::Bold);
    texts.Bind(RefTo(title), "profile_select_title");

    // Six cells wide: the list is never longer than the account's six slots.
    const float areaWidth = 6 * 180 + 5 * kCellSpacing;
    Object& area = MakePanel(screen.GetObject(), "ListArea", kCentre, { 0, 10 }, { areaWidth, kListHeight },
                             Color::Clear())
                       .GetObject();
    Object& viewport = area.CreateChild("Viewport");
    // The viewport is one cell high, 320 - 100 = 220, and as wide as the area.
    viewport.AddComponent<engine::RectTransform>().Place(kTop, { 0, -50 }, { areaWidth, kListHeight - 100 });
    Object& items = viewport.CreateChild("Items");
    items.AddComponent<engine::RectTransform>();
    items.AddComponent<engine::GridLayout>().SetSpacing(kCellSpacing);
    items.AddComponent<ProfileContentCtrl>();
    manager._profile_item_parent = items.SelfRef();
    // No item is made here: the manager receives the parent and this function, and makes items
    // through it. Code that reaches an item's parts by index relies on the child order in
    // MakeProfileItem.
    manager._profile_item = MakeProfileItem;

    Object& dots =
        MakePanel(screen.GetObject(), "Dots", kCentre, { 0, -175 }, { 200, 24 }, Color::Clear()).GetObject();
    auto& dotGrid = dots.AddComponent<engine::GridLayout>();
    dotGrid.SetCellSize({ 24, 24 });
    dotGrid.SetSpacing(14);
    manager._point_parent = dots.SelfRef();
    manager._pointer_obj = MakeDot;

    ButtonParts add = FaceButton(screen.GetObject(), "NewProfileButton", kBottom, { 200, 80 }, { 380, 96 },
                                 Colors::kGo, 32);
    manager._newProfile_title = RefTo(*add.label);
    // The creation screen is looked up at the click, not now: BuildCreation sets m_Profile_Add
    // later, so a reference copied here would be taken too early. With no screen the click does
    // nothing.
    OnClick(*add.button, menu.SelfRef<MainManager>(), [](MainManager& m) {
        if (Object* screenAdd = m.m_Profile_Add.Get())
        {
            screenAdd->SetActive(true);
        }
    });
    ButtonParts logout = FaceButton(screen.GetObject(), "LogoutButton", kBottom, { -200, 80 }, { 300, 96 },
                                    Colors::kCalm, 28, Colors::kText);
    texts.Bind(RefTo(*logout.label), "msg_logout_btn");
    // The box is found by name on the canvas at each click, so it may be built before or after
    // this screen. Without a child of that name the click does nothing.
    OnClick(*logout.button, canvas.SelfRef(), [](Object& c) {
        if (Object* box = c.FindChild("LogoutMsg"))
        {
            box->SetActive(true);
        }
    });
}

// The parts that the creation and the editing screens share.
struct EditorParts
{
    // These raw pointers serve while the screens are built; the managers get references made from
    // them. BuildEditorScreen sets every one, so its callers dereference them without a check.
    Object* screen { nullptr };
    engine::Image* preview { nullptr };
    FieldParts field;
    engine::Label* notice { nullptr };
    engine::Label* title { nullptr };
    engine::Label* inputTitle { nullptr };
    engine::Label* selectTitle { nullptr };
    engine::Label* continueLabel { nullptr };
    engine::Button* continueButton { nullptr };
    Object* characters { nullptr };
};

// Lays out the parts but knows no manager, and leaves the screen active. BuildCreation and
// BuildEditing bind their own handler to the continue button and hide the screen as their last
// step.
EditorParts BuildEditorScreen(Object& canvas, const std::string& name)
{
    EditorParts parts;
    const Box box = MakeBox(canvas, name, { 1080, 640 }, Colors::kSunny);
    parts.screen = box.root;
    parts.title = &Text(*box.card, "Title", kTop, { 0, -50 }, { 900, 60 }, 40);
    parts.title->SetFontStyle(engine::FontStyle::Bold);
    // The left column is centred at -150 and 640 wide, so it runs from -470 to 170 on a card that
    // reaches from -540 to 540. The preview, 240 wide at 360, runs from 240 to 480, which keeps 70
    // units between the two.
    parts.inputTitle = &Text(*box.card, "InputTitle", kTop, { -150, -110 }, { 640, 40 }, 26);
    parts.inputTitle->SetAlignment(engine::TextAnchor::MiddleLeft);
    parts.field = MakeInputField(*box.card, "NameInput", kTop, { -150, -166 }, { 640, 64 },
                                 engine::ContentType::Standard);
    parts.selectTitle = &Text(*box.card, "SelectTitle", kTop, { -150, -232 }, { 640, 40 }, 26);
    parts.selectTitle->SetAlignment(engine::TextAnchor::MiddleLeft);
    // The six characters, two rows of three, each button's child 0 its frame.
    parts.characters =
        &MakePanel(*box.card, "Characters", kTop, { -150, -380 }, { 640, 240 }, Color::Clear()).GetObject();
    Object& preview =
        MakePanel(*box.card, "Preview", kTop, { 360, -250 }, { 240, 240 }, Color::Clear()).GetObject();
    // Here the frame is a fixed border, so it is switched on at once. The card inside is inset by
    // 8, and 240 - 16 = 224 is the size its face is drawn at.
    SelectionFrame(preview, { 240, 240 }).GetObject().SetActive(true);
    engine::Image& previewCard = MakeBackground(preview, "Card", Color::White());
    previewCard.GetObject().GetComponent<engine::RectTransform>()->Stretch({ 8, 8 }, { 8, 8 });
    previewCard.SetSprite(MenuPictures::ButtonFace({ 224, 224 }, Color::White()));
    parts.preview = &Picture(preview, "Picture", kCentre, {}, { 200, 200 });
    parts.notice = &Text(*box.card, "Notice", kBottom, { 0, 150 }, { 960, 44 }, 26, Colors::kAlert);
    ButtonParts go =
        FaceButton(*box.card, "ContinueButton", kBottom, { 0, 74 }, { 380, 96 }, Colors::kGo, 34);
    parts.continueLabel = go.label;
    parts.continueButton = go.button;
    // The field learns of the button, not of a manager; the handler is bound to the button later
    // by the caller.
    SubmitWith({ parts.field.field }, *go.button);
    // Closing hides the screen and keeps its objects, so the references held by the managers stay
    // good for the next opening.
    ShowOnClick(CloseButton(*box.card), box.root->SelfRef(), false);
    return parts;
}

// CharButton may be any component with a char_idx field and an OnClick_ProfileCharacter method;
// the creation and editing screens each pass their own type, with no common base needed.
template <class CharButton>
void AddCharacterButtons(Object& container, const std::vector<engine::Sprite>& characters)
{
    for (int i = 0; i < static_cast<int>(characters.size()); ++i)
    {
        // The column comes from i % 3 and the row from i < 3: button 0 sits at (-210, 60) and
        // button 4 at (0, -60). The layout holds six; an index of 6 would land on the place of 3.
        const Vector2 position { -210 + 210 * static_cast<float>(i % 3), i < 3 ? 60.0f : -60.0f };
        Object& button = MakePanel(container, "Character" + std::to_string(i), kCentre, position,
                                   { 112, 112 }, Color::Clear())
                             .GetObject();
        SelectionFrame(button, { 112, 112 });
        Picture(button, "Picture", kCentre, {}, { 100, 100 }).SetSprite(characters[static_cast<size_t>(i)]);
        CharButton& choice = button.AddComponent<CharButton>();
        // The index is a position in `characters`, which both callers take from their manager's
        // _characters, so button and manager mean the same character by it.
        choice.char_idx = i;
        OnClick(button.AddComponent<engine::Button>(), RefTo(choice), &CharButton::OnClick_ProfileCharacter);
    }
}

// A confirmation box: the character's picture and the name, a title, a line and a play button.
struct ConfirmParts
{
    Object* root { nullptr };
    engine::Image* picture { nullptr };
    engine::Label* name { nullptr };
    engine::Label* title { nullptr };
    engine::Label* content { nullptr };
    engine::Label* play { nullptr };
    engine::Button* playButton { nullptr };
    Object* card { nullptr };
};

// Builds the frame common to all four boxes. Texts, picture and the play button's action are left
// to the caller, as is any way to close the box.
ConfirmParts BuildConfirm(Object& parent, const std::string& name)
{
    ConfirmParts parts;
    const Box box = MakeBox(parent, name, { 620, 560 });
    parts.root = box.root;
    parts.card = box.card;
    parts.title = &Text(*box.card, "Title", kTop, { 0, -50 }, { 560, 60 }, 36);
    parts.title->SetFontStyle(engine::FontStyle::Bold);
    parts.picture = &Picture(*box.card, "Picture", kTop, { 0, -180 }, { 180, 180 });
    parts.name = &Text(*box.card, "Name", kTop, { 0, -300 }, { 560, 50 }, 34, Colors::kThemeColors[0]);
    parts.name->SetFontStyle(engine::FontStyle::Bold);
    parts.content = &Text(*box.card, "Content", kTop, { 0, -360 }, { 560, 60 }, 26);
    ButtonParts play = FaceButton(*box.card, "PlayButton", kBottom, { 0, 66 }, { 340, 90 }, Colors::kGo, 32);
    parts.play = play.label;
    parts.playButton = play.button;
    // Hidden before the callers add a message component and wire it, so a half-wired box is not on
    // show. It is opened later through a reference to the root.
    box.root->SetActive(false);
    return parts;
}

// The fields that the add and edit screens' managers share, wired to the editor's parts.
template <class Manager> void WireEditor(Manager& manager, const EditorParts& parts)
{
    // Works by field names alone, so renaming one of these in either manager stops the build here.
    // The title fields have different names in the two managers and are set by the callers.
    manager._characters = MenuPictures::Characters();
    manager._selected_Char_Img = RefTo(*parts.preview);
    manager._input_char_name = RefTo(*parts.field.field);
    manager._input_placeholder = RefTo(*parts.field.placeholder);
    manager._msg_text = RefTo(*parts.notice);
    manager._input_title = RefTo(*parts.inputTitle);
    manager._select_char_title = RefTo(*parts.selectTitle);
    manager._msg_continue_btn = RefTo(*parts.continueLabel);
}

// The fields that the add and edit screens' closing boxes share, wired to the box's parts.
template <class Message> void WireConfirm(Message& message, const ConfirmParts& box)
{
    // The message types of the selection and deletion boxes name their fields differently, so
    // BuildSelectionBoxes wires those by hand.
    message._characters = MenuPictures::Characters();
    message._charImg = RefTo(*box.picture);
    message._username = RefTo(*box.name);
    message._profile_add_Msg_content = RefTo(*box.content);
    message._msg_continue_btn = RefTo(*box.play);
}

void BuildCreation(Object& canvas, Object& controller, MainManager& menu)
{
    Profile_Add_Manager& manager = controller.AddComponent<Profile_Add_Manager>();
    const EditorParts parts = BuildEditorScreen(canvas, "ProfileAdd");
    // Two references go to one screen: the new-profile button opens it through the menu's, and the
    // manager has its own.
    menu.m_Profile_Add = parts.screen->SelfRef();
    manager._ProfileAddObj = parts.screen->SelfRef();
    // Has to come before AddCharacterButtons, which makes one button per entry of
    // manager._characters; this call is what fills that list.
    WireEditor(manager, parts);
    manager._profile_Add_title = RefTo(*parts.title);
    AddCharacterButtons<ProfileSelChar>(*parts.characters, manager._characters);
    OnClick(*parts.continueButton, RefTo(manager), &Profile_Add_Manager::OnClick_Continue);

    // The box is a child of the screen, made after its card, so it is drawn over the card and goes
    // out of sight with the screen.
    const ConfirmParts box = BuildConfirm(*parts.screen, "ProfileAddMsg");
    manager._ProfileAddMsg = box.root->SelfRef();
    ProfileAddMsgManager& message = box.root->AddComponent<ProfileAddMsgManager>();
    WireConfirm(message, box);
    message._profile_add_Msg_title = RefTo(*box.title);
    // The click goes to the manager on the controller. The message component is given things to
    // display and no action.
    OnClick(*box.playButton, RefTo(manager), &Profile_Add_Manager::ProfileAddMsgPlayBtn);
    ShowOnClick(CloseButton(*box.card), box.root->SelfRef(), false);
    parts.screen->SetActive(false);
}

// Takes the same steps as BuildCreation with the editing types. The difference is who gets the
// screen: the selection manager receives the reference here, not the menu.
void BuildEditing(Object& canvas, Object& controller, ProfileSelectManager& selection)
{
    Profile_Editor_Manager& manager = controller.AddComponent<Profile_Editor_Manager>();
    const EditorParts parts = BuildEditorScreen(canvas, "ProfileEditor");
    selection._profile_Editor = parts.screen->SelfRef();
    manager._ProfileEditorObj = parts.screen->SelfRef();
    WireEditor(manager, parts);
    manager._profile_Edit_title = RefTo(*parts.title);
    AddCharacterButtons<ProfileEditorSelChar>(*parts.characters, manager._characters);
    OnClick(*parts.continueButton, RefTo(manager), &Profile_Editor_Manager::OnClick_Continue);

    const ConfirmParts box = BuildConfirm(*parts.screen, "ProfileEditorMsg");
    manager._ProfileEditorMsg = box.root->SelfRef();
    ProfileEditorMsg& message = box.root->AddComponent<ProfileEditorMsg>();
    WireConfirm(message, box);
    message._profile_edit_title = RefTo(*box.title);
    OnClick(*box.playButton, RefTo(manager), &Profile_Editor_Manager::ProfileEditorMsgPlayBtn);
    ShowOnClick(CloseButton(*box.card), box.root->SelfRef(), false);
    parts.screen->SetActive(false);
}

// These two boxes are children of the canvas, not of a screen, so hiding a profile screen does not
// hide them. Neither gets a close cross: they are left through their buttons.
void BuildSelectionBoxes(Object& canvas, ProfileSelectManager& selection)
{
    const ConfirmParts selected = BuildConfirm(canvas, "ProfileSelectMsg");
    selection._profile_Select_Msg = selected.root->SelfRef();
    ProfileSelectMsgManager& welcome = selected.root->AddComponent<ProfileSelectMsgManager>();
    welcome._characters = MenuPictures::Characters();
    welcome.characterImg = RefTo(*selected.picture);
    welcome.profile_name = RefTo(*selected.name);
    welcome._Select_Msg_Title = RefTo(*selected.title);
    welcome._Select_Msg_Content = RefTo(*selected.content);
    welcome._msg_continue_btn = RefTo(*selected.play);
    // Here the message component handles the click itself; in the other three boxes a manager
    // does.
    OnClick(*selected.playButton, RefTo(welcome), &ProfileSelectMsgManager::OnClickContinue);

    const ConfirmParts removal = BuildConfirm(canvas, "ProfileDelMsg");
    selection._profile_Del_Msg = removal.root->SelfRef();
    ProfileDelMsgManager& ask = removal.root->AddComponent<ProfileDelMsgManager>();
    ask._characters = MenuPictures::Characters();
    ask._profileImg = RefTo(*removal.picture);
    ask.profile_name = RefTo(*removal.name);
    ask._profile_add_title_txt = RefTo(*removal.title);
    ask._profile_add_description_txt = RefTo(*removal.content);
    // The play button is the yes of this box, beside a no.
    removal.playButton->GetComponent<engine::Image>()->SetSprite(
        MenuPictures::ButtonFace({ 340, 90 }, Colors::kAlert));
    // BuildConfirm centres one button 340 wide; it is narrowed and moved to make room for a
    // second. Yes then runs from 20 to 240 and no from -240 to -20, leaving 40 units between them.
    removal.playButton->GetObject().GetComponent<engine::RectTransform>()->Place(kBottom, { 130, 66 },
                                                                                 { 220, 90 });
    ask._profile_add_YesBtn = RefTo(*removal.play);
    // Yes runs the selection manager's method, while no just hides the box and calls no manager.
    OnClick(*removal.playButton, RefTo(selection), &ProfileSelectManager::DelYesBtn);
    ButtonParts no = FaceButton(*removal.card, "NoButton", kBottom, { -130, 66 }, { 220, 90 }, Colors::kCalm,
                                30, Colors::kText);
    ask._profile_add_NoBtn = RefTo(*no.label);
    ShowOnClick(*no.button, removal.root->SelfRef(), false);
}

} // namespace

// Meant to run once per canvas: each call adds another set of screens and another controller, and
// points the menu's references at the newest ones.
void BuildProfileScreens(Object& canvas, MainManager& menu)
{
    // The menu's binder when the canvas has one; the screens then share its language refresh.
    MenuTexts* shared = canvas.GetComponent<MenuTexts>();
    MenuTexts& texts = shared != nullptr ? *shared : canvas.AddComponent<MenuTexts>();
    Object& controller = canvas.CreateChild("ProfileCtrl");
    ProfileSelectManager* selection = nullptr;
    // This call sets `selection`, so it has to precede the two that dereference it. Reordering the
    // calls also changes which screen is drawn over which.
    BuildSelection(canvas, menu, texts, selection);
    BuildCreation(canvas, controller, menu);
    BuildEditing(canvas, controller, *selection);
    BuildSelectionBoxes(canvas, *selection);
}
