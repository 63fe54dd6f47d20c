/*
 * Builds the login scene's object tree in code: a sign-in form, the panels that cover it, and the
 * links from their controls to the components that act on them. BuildLoginScene first creates the
 * components and gathers pointers to them in a Layout, which is handed to the builders in turn. A
 * builder makes its controls, stores references to them in the components' fields, and attaches
 * click handlers that call MenuCtrl, UIManager or LoginCS. The order of the builders matters
 * twice: later panels draw over earlier ones, and the pointers in Layout must be set before a
 * builder uses them.
 */
#include "scenes/LoginScene.h"

#include "classic_menu/MenuCtrl.h"
#include "classic_menu/MenuTexts.h"
#include "classic_menu/UIManager.h"
#include "core/LessonCatalogue.h"
#include "localisation/ForgotPassManager.h"
#include "localisation/LangFlagBtnCtrl.h"
#include "localisation/LangaugeSelectManager.h"
#include "localisation/LaodingCtrl.h"
#include "localisation/LoginCS.h"
#include "localisation/LoginManager.h"
#include "localisation/LoginMenuManager.h"
#include "localisation/SignUpManager.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MenuPictures.h"
#include "scenes/UiBuilder.h"

#include <string>

namespace {

using engine::Color;
using engine::ContentType;
using engine::Object;
using engine::Ref;
using engine::TextAnchor;
using engine::Vector2;
using namespace UiBuilder;
// Shared by the sign-in form, the registration panel and the password panel. On a 520 wide card it
// leaves a margin of 40 at either side, on the 560 wide one 60, so a wider row needs a wider card.
constexpr float kRowWidth = 440;

// Texts start empty: the binders and notices fill them.
engine::Label& EmptyLabel(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size, int fontSize, Color color = Colors::kText,
                          TextAnchor alignment = TextAnchor::MiddleCenter)
{
    // Callers wrap the returned label in RefTo and store it in a text binder or in MenuCtrl, which
    // is how the text gets in later. A label that nothing is bound to would stay blank.
    engine::Label& label = MakeLabel(parent, name, "", anchor, position, size, fontSize, alignment);
    label.SetColor(color);
    return label;
}

// The y is an offset from the card's top edge, and negative values go down: -52 puts the title 52
// units below that edge. The object is called "Title" on whichever card it sits, so the name alone
// doesn't tell one from another.
engine::Label& Title(Object& parent, float y, float width, int fontSize, Color color = Colors::kText)
{
    engine::Label& title = EmptyLabel(parent, "Title", kTop, { 0, y }, { width, 60 }, fontSize, color);
    title.SetFontStyle(engine::FontStyle::Bold);
    return title;
}

// Fill and ink are neighbours of the same type, so swapping them compiles without a warning. They
// also reach StyledButton in another arrangement, with the font size between them.
ButtonParts PlainButton(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                        Vector2 size, Color fill, Color ink, int fontSize)
{
    return StyledButton(parent, name, anchor, position, size, fill, fontSize, ink, false);
}

// A panel over everything before it: a full-screen backdrop (opaque, or dimmed for a message
// box) and a centred card that holds the panel's controls. Opaque: nothing of the screen below
// may show through a panel's controls.
Box Cover(Object& parent, const std::string& name, Color backdrop, Vector2 cardSize)
{
    // The returned Box has two parts with different uses: controls go on the card, while showing
    // or hiding must act on the root, which takes the backdrop and the card along with it.
    return Overlay(parent, name, cardSize, backdrop, Color::White());
}

// A flag picture in a thin frame, so that its white parts keep their edge on a white card. The
// frame object carries `name`; the picture is its child "Flag".
engine::Image& FramedFlag(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size)
{
    // The frame is larger than the picture by 4 in both directions, and the picture is inset by 2
    // at its edges, so it keeps the size asked for: a 72 x 48 flag gets a 76 x 52 frame. The
    // result is the inner picture, so setting its sprite leaves the frame alone; code that needs
    // the frame goes through the picture's parent.
    Object& frame =
        UiBuilder::MakePanel(parent, name, anchor, position, { size.x + 4, size.y + 4 }, Colors::kMuted)
            .GetObject();
    engine::Image& flag = MakeBackground(frame, "Flag", Color::White());
    flag.GetObject().GetComponent<engine::RectTransform>()->Stretch({ 2, 2 }, { 2, 2 });
    return flag;
}

// Returns the button without a click action, because the panels close in different ways: one just
// hides, another goes through UIManager, and the error box runs a handler of its own.
engine::Button& SmallClose(Object& card)
{
    return UiBuilder::CloseButton(card, 40);
}

// A line for messages in the alert colour, 40 wider than a row so that longer text fits. It starts
// empty and shows nothing until MenuCtrl, which holds the reference, has something to say.
engine::Label& Notice(Object& card, float y)
{
    return EmptyLabel(card, "Notice", kTop, { 0, y }, { kRowWidth + 40, 44 }, 18, Colors::kAlert);
}

// The components that the layout wires together.
struct Layout
{
    // These raw pointers are null until BuildLoginScene sets them, and the builders dereference
    // them without a check. They serve only while the scene is being built: handlers that outlive
    // the build capture a Ref instead.
    MenuCtrl* menu { nullptr };
    UIManager* requests { nullptr };
    LoginCS* skip { nullptr };
    LoginManager* loginTexts { nullptr };
    LoginMenuManager* menuTexts { nullptr };
    SignUpManager* signUpTexts { nullptr };
    ForgotPassManager* forgotTexts { nullptr };
    LangaugeSelectManager* languageScreen { nullptr };
    LangFlagBtnCtrl* languageFlag { nullptr };
};

// Returns the flag button, which opens the language screen built later.
engine::Button& BuildSignInForm(Object& canvas, Layout& layout)
{
    // Unlike the panels built after it, this card has no backdrop and isn't hidden here. It is
    // what the user comes back to when the panels above it close.
    Object& card =
        UiBuilder::MakePanel(canvas, "LoginPanel", kCentre, {}, { 520, 640 }, Colors::kPanel).GetObject();
    LoginManager& texts = *layout.loginTexts;
    LoginMenuManager& menuTexts = *layout.menuTexts;
    MenuCtrl& menu = *layout.menu;

    texts._title = RefTo(Title(card, -52, kRowWidth, 40));

    FieldParts email =
        MakeInputField(card, "EmailInput", kTop, { 0, -130 }, { kRowWidth, 56 }, ContentType::Standard);
    // An input field is split between two owners: MenuCtrl gets the field, whose text it works
    // with, and the text binder gets the placeholder, whose wording depends on the language.
    menu.LoginEmailInput = RefTo(*email.field);
    texts._email_placeholder = RefTo(*email.placeholder);
    FieldParts pass =
        MakeInputField(card, "PassInput", kTop, { 0, -200 }, { kRowWidth, 56 }, ContentType::Password);
    menu.LoginPassIput = RefTo(*pass.field);
    texts._pass_placeholder = RefTo(*pass.placeholder);

    // The offset lines the link up with the inputs: 300 wide and centred at 70, it ends at 70 +
    // 150 = 220, which is half of kRowWidth. With the label aligned right, its text ends at the
    // right edge of the fields above. A change to the width or to kRowWidth needs a new offset.
    ButtonParts forgot = PlainButton(card, "ForgotButton", kTop, { 70, -252 }, { 300, 34 }, Color::Clear(),
                                     Colors::kAccent, 18);
    forgot.label->SetAlignment(TextAnchor::MiddleRight);
    menuTexts._forget_password = RefTo(*forgot.label);

    ButtonParts signIn = PlainButton(card, "LoginButton", kTop, { 0, -312 }, { kRowWidth, 62 },
                                     Colors::kAccent, Colors::kButtonText, 26);
    signIn.label->SetFontStyle(engine::FontStyle::Bold);
    // The same id in both binders: one label serves them.
    texts._Login = RefTo(*signIn.label);
    menuTexts._Login = RefTo(*signIn.label);
    OnClick(*signIn.button, RefTo(menu), &MenuCtrl::LoginBtn);
    SubmitWith({ email.field, pass.field }, *signIn.button);

    // The two buttons below take the same place and size as this one, so no more than one of the
    // three can be active without overlap.
    ButtonParts apple = PlainButton(card, "AppleButton", kTop, { 0, -390 }, { kRowWidth, 56 }, Color::Black(),
                                    Colors::kButtonText, 22);
    menuTexts._apple_login = RefTo(*apple.label);
    OnClick(*apple.button, RefTo(menu), &MenuCtrl::LoginApple);

    // Laid out for their labels but never shown: nothing signs in behind them.
    ButtonParts facebook = PlainButton(card, "FacebookButton", kTop, { 0, -390 }, { kRowWidth, 56 },
                                       Colors::kSecondary, Colors::kText, 22);
    texts._facebook_login = menuTexts._facebook_login = RefTo(*facebook.label);
    OnClick(*facebook.button, RefTo(menu), &MenuCtrl::LoginFacebook);
    facebook.button->GetObject().SetActive(false);
    ButtonParts google = PlainButton(card, "GoogleButton", kTop, { 0, -390 }, { kRowWidth, 56 },
                                     Colors::kSecondary, Colors::kText, 22);
    texts._google_login = menuTexts._google_login = RefTo(*google.label);
    OnClick(*google.button, RefTo(menu), &MenuCtrl::LoginGoogle);
    google.button->GetObject().SetActive(false);

    ButtonParts create = PlainButton(card, "CreateAccountButton", kTop, { 0, -462 }, { kRowWidth, 56 },
                                     Colors::kSecondary, Colors::kAccent, 22);
    menuTexts._CreateAccount = RefTo(*create.label);

    ButtonParts skip = PlainButton(card, "SkipButton", kBottom, { 0, 48 }, { kRowWidth, 44 }, Color::Clear(),
                                   Colors::kMuted, 20);
    menuTexts._skip_login_step = RefTo(*skip.label);
    OnClick(*skip.button, RefTo(*layout.skip), &LoginCS::SkipLogin);

    // The flag hangs on the canvas and not on the card, anchored to the top right corner of the
    // screen. Being created before the other panels, it is covered by them when they open.
    engine::Image& flag = FramedFlag(canvas, "FlagButton", { 1, 1 }, { -64, -48 }, { 72, 48 });
    menuTexts._lang_icon = RefTo(flag);
    menuTexts._English_flag = MenuPictures::Flag(LanguageType::English);
    menuTexts._Espanol_flag = MenuPictures::Flag(LanguageType::Espanol);
    menuTexts._French_flag = MenuPictures::Flag(LanguageType::French);

    // The panels these open are built later; MenuCtrl holds them by then.
    OnClick(*forgot.button, RefTo(menu), [](MenuCtrl& m) {
        // The slot is read at the click, not while the form is built, when it is still empty. If
        // the panel doesn't exist, the click does nothing.
        if (Object* panel = m.m_ForgetPassObj.Get())
        {
            panel->SetActive(true);
        }
    });
    // Leaving the form for a registration empties it.
    OnClick(*create.button, RefTo(*layout.requests), &UIManager::EmailandPassInit);
    // A second handler on the same button: the one above clears the form, this one opens the
    // panel. Neither depends on the other's result.
    OnClick(*create.button, RefTo(menu), [](MenuCtrl& m) {
        if (Object* panel = m.m_SignUpObj.Get())
        {
            panel->SetActive(true);
        }
    });
    // The button component goes on the frame, the object that carries the name "FlagButton", and
    // not on the picture inside it. The caller links it to the language screen once that exists.
    return flag.GetObject().Parent()->AddComponent<engine::Button>();
}

void BuildSignUpPanel(Object& canvas, Layout& layout)
{
    const Box panel = Cover(canvas, "SignUpPanel", Colors::kBackground, { 560, 680 });
    MenuCtrl& menu = *layout.menu;
    SignUpManager& texts = *layout.signUpTexts;
    // MenuCtrl gets the root, not the card, so that showing the panel also brings up the backdrop
    // that hides the sign-in form.
    menu.m_SignUpObj = panel.root->SelfRef();
    texts._signup_title = RefTo(Title(*panel.card, -48, kRowWidth, 34));

    // One row of the form. The two Ref pointers are addresses of fields in the binder and in
    // MenuCtrl, which lets the loop below fill those fields directly as it creates the controls.
    struct Row
    {
        const char* name;
        Ref<engine::Label>* caption;
        Ref<engine::InputField>* field;
        ContentType type;
        // Runs when the user leaves the field or presses Return; none for the first name.
        void (MenuCtrl::*check)();
    };
    const Row rows[] = {
        { "Name", &texts._signup_username, &menu.SignUpFirstName, ContentType::Standard, nullptr },
        { "Email", &texts._signup_email, &menu.SignUpEmail, ContentType::Standard,
          &MenuCtrl::CheckSignUpEmailAddressValid },
        { "Pass", &texts._signup_pass, &menu.SignUpPass, ContentType::Password,
          &MenuCtrl::CheckPasswordValid },
        { "Confirm", &texts._signup_pass_confirm, &menu.SignUpConfirmPass, ContentType::Password,
          &MenuCtrl::CheckConfirmPasswordValid },
    };
    // A row takes 88 units: the caption at y, its input 36 lower. The first row has them at -100
    // and -136, the second at -188 and -224. After four rows y is -452, which puts the notice at
    // -444 and the create button at -504. A fifth row would push both down by another 88, and the
    // card's height of 680 would have to grow to match.
    float y = -100;
    for (const Row& row : rows)
    {
        *row.caption = RefTo(EmptyLabel(*panel.card, std::string(row.name) + "Caption", kTop, { 0, y },
                                        { kRowWidth, 28 }, 18, Colors::kText, TextAnchor::MiddleLeft));
        FieldParts field = MakeInputField(*panel.card, std::string(row.name) + "Input", kTop, { 0, y - 36 },
                                          { kRowWidth, 50 }, row.type);
        *row.field = RefTo(*field.field);
        // The test is needed because calling through a null member pointer is undefined behaviour,
        // and the first row has no check.
        if (row.check != nullptr)
        {
            // The handler runs long after this function has returned, so it copies what it needs:
            // a Ref, which is tested before use, and the member pointer itself. Capturing `row` by
            // reference would leave it pointing into a local array that is gone.
            Ref<MenuCtrl> target = RefTo(menu);
            field.field->OnEndEdit()
                .Add([target, check = row.check](const std::string&) {
                    if (MenuCtrl* m = target.Get())
                    {
                        (m->*check)();
                    }
                })
                .Keep();
        }
        y -= 88;
    }

    menu.NotifySignUpMsgText = RefTo(Notice(*panel.card, y + 8));
    ButtonParts create = PlainButton(*panel.card, "CreateButton", kTop, { 0, y - 52 }, { kRowWidth, 60 },
                                     Colors::kAccent, Colors::kButtonText, 24);
    create.label->SetFontStyle(engine::FontStyle::Bold);
    texts._signup_createbtn = RefTo(*create.label);
    OnClick(*create.button, RefTo(menu), &MenuCtrl::OnClickSignUpBtn);
    // Reads the fields back from MenuCtrl, so it has to come after the loop that stores them
    // there.
    SubmitWith({ menu.SignUpFirstName.Get(), menu.SignUpEmail.Get(), menu.SignUpPass.Get(),
                 menu.SignUpConfirmPass.Get() },
               *create.button);
    // The cross shares UIManager::BackSignUp with the continue button of the account-created box,
    // so a change to that method affects both ways back to sign-in.
    OnClick(SmallClose(*panel.card), RefTo(*layout.requests), &UIManager::BackSignUp);
    panel.root->SetActive(false);
}

void BuildForgetPassPanel(Object& canvas, Layout& layout)
{
    const Box panel = Cover(canvas, "ForgetPassPanel", Colors::kBackground, { 520, 420 });
    MenuCtrl& menu = *layout.menu;
    ForgotPassManager& texts = *layout.forgotTexts;
    menu.m_ForgetPassObj = panel.root->SelfRef();

    texts._forget_title = RefTo(Title(*panel.card, -50, kRowWidth, 32));
    texts._forget_content =
        RefTo(EmptyLabel(*panel.card, "Content", kTop, { 0, -122 }, { kRowWidth, 80 }, 20));
    FieldParts email = MakeInputField(*panel.card, "EmailInput", kTop, { 0, -200 }, { kRowWidth, 56 },
                                      ContentType::Standard);
    menu.ForgetPassEmail = RefTo(*email.field);
    texts._forget_input_placeholder = RefTo(*email.placeholder);
    // The notice sits between the input at -200 and the button at -322, so a message appears next
    // to the address it concerns and moves nothing else.
    menu.NotifyForgetpassMsgText = RefTo(Notice(*panel.card, -256));

    ButtonParts confirm = PlainButton(*panel.card, "ConfirmButton", kTop, { 0, -322 }, { kRowWidth, 60 },
                                      Colors::kAccent, Colors::kButtonText, 24);
    texts._forget_confirm_btn = RefTo(*confirm.label);
    OnClick(*confirm.button, RefTo(menu), &MenuCtrl::OnClickGetNewPassword);
    SubmitWith({ email.field }, *confirm.button);
    // This cross only hides the panel and makes no call to MenuCtrl or UIManager, so whatever
    // should be reset on closing has to be added here.
    ShowOnClick(SmallClose(*panel.card), panel.root->SelfRef(), false);
    panel.root->SetActive(false);
}

void BuildMessageBoxes(Object& canvas, Layout& layout)
{
    MenuCtrl& menu = *layout.menu;

    // The error box: a click anywhere closes it and empties the notice 2 s later; its cross says
    // so to those who would not try.
    const Box error = Cover(canvas, "LoginErrorMsg", Colors::kDim, { 480, 240 });
    menu.LoginErrorMsg = error.root->SelfRef();
    layout.loginTexts->_error_title = RefTo(Title(*error.card, -46, 420, 30, Colors::kAlert));
    // Made directly and not through Notice: the message has the middle of the card to itself, in
    // larger type and the normal text colour, while the title above carries the alert colour.
    menu.NotifyLoginMsgText = RefTo(EmptyLabel(*error.card, "Notice", kCentre, { 0, -24 }, { 420, 120 }, 22));
    // Shared by the backdrop and the cross, so both ways of closing behave alike. The status call
    // stands outside the test, and therefore runs even when there is no box to hide.
    auto close = [](MenuCtrl& m) {
        if (Object* box = m.LoginErrorMsg.Get())
        {
            box->SetActive(false);
        }
        m.CheckLoginNotifyStatus();
    };
    OnClick(error.root->AddComponent<engine::Button>(), RefTo(menu), close);
    OnClick(SmallClose(*error.card), RefTo(menu), close);
    // Below the card, for a stored account that cannot be reached: try again, or sign out.
    MenuTexts& wayTexts = canvas.AddComponent<MenuTexts>();
    // One button under the error card. `slot` is the MenuCtrl field that receives the button's
    // object, through which the button can be shown later, and `textId` is the key under which
    // MenuTexts finds its wording.
    struct WayOut
    {
        const char* name;
        float x;
        const char* textId;
        Color fill;
        Color ink;
        Ref<Object>* slot;
        void (UIManager::*action)();
    };
    const WayOut ways[] = {
        { "RetryButton", 130, "sync_retry", Colors::kAccent, Colors::kButtonText, &menu.RetryBtnObj,
          &UIManager::RetryStoredSignIn },
        { "SignOutButton", -130, "msg_logout_btn", Colors::kSecondary, Colors::kText, &menu.SignOutBtnObj,
          &UIManager::SignOutStoredAccount },
    };
    for (const WayOut& way : ways)
    {
        // The parent is the root, not the card, since the buttons lie outside the card. The card
        // is 240 high and reaches down to -120; the buttons, 72 high and centred at -190, begin at
        // -154. With a width of 240 and x at 130 and -130 they leave a gap of 20 between them.
        ButtonParts button =
            PlainButton(*error.root, way.name, kCentre, { way.x, -190 }, { 240, 72 }, way.fill, way.ink, 24);
        wayTexts.Bind(RefTo(*button.label), way.textId);
        *way.slot = button.button->GetObject().SelfRef();
        OnClick(*button.button, RefTo(*layout.requests),
                [action = way.action](UIManager& u) { (u.*action)(); });
        // Both start hidden, so an ordinary error shows just the card. Their references in
        // MenuCtrl are what makes them reachable afterwards.
        button.button->GetObject().SetActive(false);
    }

    const Box created = Cover(canvas, "AccountCreatedMsg", Colors::kDim, { 480, 300 });
    menu.createAccountMsg = created.root->SelfRef();
    SignUpManager& texts = *layout.signUpTexts;
    texts._congrat_title = RefTo(Title(*created.card, -46, 420, 30));
    texts._congrat_description =
        RefTo(EmptyLabel(*created.card, "Description", kCentre, { 0, 10 }, { 420, 90 }, 22));
    ButtonParts next = PlainButton(*created.card, "ContinueButton", kBottom, { 0, 50 }, { 300, 56 },
                                   Colors::kAccent, Colors::kButtonText, 22);
    texts._congrat_continue_btn = RefTo(*next.label);
    // Back to the sign-in form, where the new account signs in.
    ShowOnClick(*next.button, created.root->SelfRef(), false);
    OnClick(*next.button, RefTo(*layout.requests), &UIManager::BackSignUp);
}

// Returns the panel because its opener, the flag button, was made earlier with the sign-in form;
// BuildLoginScene joins the two.
Box BuildLanguageScreen(Object& canvas, Layout& layout)
{
    const Box panel = Cover(canvas, "LanguageScreen", Colors::kBackground, { 1040, 600 });
    layout.menu->m_LangSelect = panel.root->SelfRef();
    LangaugeSelectManager& screen = *layout.languageScreen;

    LangFlagBtnCtrl& flag = *layout.languageFlag;
    // Holds the inner picture, so a change of language can swap the sprite between the three flags
    // set below without touching the frame.
    flag._lang_icon = RefTo(FramedFlag(*panel.card, "Flag", kTop, { 0, -52 }, { 60, 40 }));
    flag.EnFlag = MenuPictures::Flag(LanguageType::English);
    flag.SpFlag = MenuPictures::Flag(LanguageType::Espanol);
    flag.FrFlag = MenuPictures::Flag(LanguageType::French);

    screen._lang_title = RefTo(Title(*panel.card, -118, 900, 42));
    screen._lang_description =
        RefTo(EmptyLabel(*panel.card, "Description", kTop, { 0, -190 }, { 900, 64 }, 22, Colors::kMuted));

    // Ties a language to its tile: the flag to draw, the two fields of the screen component to
    // fill, and the method that a click calls.
    struct Choice
    {
        const char* name;
        LanguageType language;
        Ref<engine::Button>* button;
        Ref<engine::Label>* label;
        void (LangaugeSelectManager::*click)();
    };
    const Choice choices[] = {
        { "EnglishButton", LanguageType::English, &screen._EnglishBtn, &screen._lang_English,
          &LangaugeSelectManager::OnClick_English },
        { "EspanolButton", LanguageType::Espanol, &screen._EspanolBtn, &screen._lang_Espanol,
          &LangaugeSelectManager::OnClick_Espanol },
        { "FrenchButton", LanguageType::French, &screen._FrenchBtn, &screen._lang_French,
          &LangaugeSelectManager::OnClick_French },
    };
    // The tiles are centred at -300, 0 and 300. At 260 wide they leave gaps of 40 and span 860 of
    // the card's 1040, so a fourth tile at this spacing would not fit.
    float x = -300;
    for (const Choice& choice : choices)
    {
        Object& object =
            UiBuilder::MakePanel(*panel.card, choice.name, kCentre, { x, -20 }, { 260, 120 }, Colors::kField)
                .GetObject();
        // The whole tile is clickable, not just its label. The mark made next starts with alpha 0,
        // so it can't be seen until its colour changes; the flag and the label must stay after it
        // to keep it first.
        engine::Button& button = object.AddComponent<engine::Button>();
        // The selection mark must be the button's first child.
        UiBuilder::MakePanel(object, "Mark", kBottom, { 0, 8 }, { 220, 8 },
                             LangaugeSelectManager::kMarkColor.WithAlpha(0));
        FramedFlag(object, "Flag", kTop, { 0, -34 }, { 48, 32 })
            .SetSprite(MenuPictures::Flag(choice.language));
        *choice.label = RefTo(EmptyLabel(object, "Label", kBottom, { 0, 40 }, { 240, 40 }, 24));
        *choice.button = RefTo(button);
        OnClick(button, RefTo(screen), [click = choice.click](LangaugeSelectManager& s) { (s.*click)(); });
        x += 300;
    }

    ButtonParts next = PlainButton(*panel.card, "ContinueButton", kBottom, { 0, 70 }, { 320, 64 },
                                   Colors::kAccent, Colors::kButtonText, 26);
    screen._lang_continuebtn = RefTo(*next.label);
    // Continue only hides the screen. Choosing a language is the work of the tiles' own handlers,
    // so leaving without a click on a tile calls none of them.
    ShowOnClick(*next.button, panel.root->SelfRef(), false);
    return panel;
}

void BuildLoadingPanel(Object& canvas, Layout& layout)
{
    // A plain backdrop without a card, as there is nothing here to operate. UIManager holds the
    // overlay, and the label with its LaodingCtrl is a child, so both appear and vanish together.
    Object& overlay = UiBuilder::MakeBackground(canvas, "LoadingPanel", Colors::kDim).GetObject();
    layout.requests->loadingPanel = overlay.SelfRef();
    EmptyLabel(overlay, "Label", kCentre, {}, { 600, 80 }, 40, Colors::kButtonText)
        .GetObject()
        .AddComponent<LaodingCtrl>();
    overlay.SetActive(false);
}

} // namespace

void BuildLoginScene(engine::Scene& scene)
{
    Layout layout;
    // The components are created before any control, because the builders write straight into
    // their fields.
    layout.skip = &scene.CreateObject("LoginCS").AddComponent<LoginCS>();

    Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
    layout.loginTexts = &canvas.AddComponent<LoginManager>();
    layout.menuTexts = &canvas.AddComponent<LoginMenuManager>();
    layout.signUpTexts = &canvas.AddComponent<SignUpManager>();
    layout.forgotTexts = &canvas.AddComponent<ForgotPassManager>();
    layout.languageScreen = &canvas.AddComponent<LangaugeSelectManager>();
    layout.languageFlag = &canvas.AddComponent<LangFlagBtnCtrl>();

    // UIManager takes its MenuCtrl from this object when it wakes, before any start.
    Object& controller = scene.CreateObject("LoginCtrl");
    layout.menu = &controller.AddComponent<MenuCtrl>();
    layout.requests = &controller.AddComponent<UIManager>();
    // The link back: MenuCtrl gets its UIManager here, explicitly, once both components exist on
    // the object.
    layout.menu->uiManager = RefTo(*layout.requests);

    // Children draw in order: each panel covers those before it.
    UiBuilder::MakeBackground(canvas, "Background", Colors::kBackground);
    // The sign-in form comes first so that the panels cover it, and the loading overlay comes last
    // so that it lies above everything, message boxes and language screen included. A new panel
    // belongs before BuildLoadingPanel.
    engine::Button& flagButton = BuildSignInForm(canvas, layout);
    BuildSignUpPanel(canvas, layout);
    BuildForgetPassPanel(canvas, layout);
    BuildMessageBoxes(canvas, layout);
    const Box languageScreen = BuildLanguageScreen(canvas, layout);
    ShowOnClick(flagButton, languageScreen.root->SelfRef(), true);
    BuildLoadingPanel(canvas, layout);
}

void RegisterLoginScene(engine::SceneLoader& scenes)
{
    // Hands over the builder function, not a finished scene: nothing is created until the builder
    // is called with a scene to fill.
    scenes.Register(std::string(SceneNames::kLogin), BuildLoginScene);
}
