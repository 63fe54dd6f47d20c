/*
 * Builds the panel menu's object tree in code and registers its builder with the scene loader.
 * BuildPanelMenuScene makes a root with the controller and the account flows, then passes one Menu
 * of raw pointers through the Build functions. These add the screens, put behaviours on them, fill
 * the behaviours' public fields with Refs and wire the buttons. The order counts: the login panel
 * creates the behaviour that the email sign-in screen goes on filling, and both need the login
 * parent object. Once the tree stands, taps carry control to the behaviours through the callbacks
 * left here.
 */
#include "scenes/PanelMenuScene.h"

#include "classic_menu/ParentalGate.h"
#include "core/Types.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/AccountCreationBehaviour.h"
#include "panel_menu/AvatarTemplateBehaviour.h"
#include "panel_menu/CarouselView.h"
#include "panel_menu/LoadPanelBehaviour.h"
#include "panel_menu/LoginScreenBehaviour.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelAccountFlows.h"
#include "panel_menu/PanelSceneNames.h"
#include "panel_menu/ProfilCardBehaviour.h"
#include "panel_menu/ProfilCreationBehaviour.h"
#include "panel_menu/ProfilInformationsBehaviours.h"
#include "panel_menu/ProfilSelectionBehaviour.h"
#include "panel_menu/SplashScreenBehaviour.h"
#include "panel_menu/ThemeSelectionBehaviour.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/LessonMapScenes.h"
#include "scenes/MenuPictures.h"
#include "scenes/PanelPictures.h"
#include "scenes/UiBuilder.h"

using namespace UiBuilder;
using engine::Color;
using engine::Object;
using engine::Ref;
using engine::Vector2;

namespace {

// Each language: its code, its flag and the mark object's name suffix.
struct LanguageChoice
{
    // The two enums name languages in their own ways (Spanish beside Espanol), so a row keeps
    // both: the code goes to the tap's callback, the flag picks the sprite.
    LanguageCode code;
    LanguageType flag;
    const char* name;
};
// Row order fixes the flags' order from left to right and the slot in `marks` that a language
// fills, so callers list their Ref fields as English, French, Spanish. LanguageFlags loops over
// exactly three rows, so a fourth language needs the loop and the array size changed too.
constexpr LanguageChoice kLanguages[] = {
    { LanguageCode::English, LanguageType::English, "English" },
    { LanguageCode::French, LanguageType::French, "French" },
    { LanguageCode::Spanish, LanguageType::Espanol, "Spanish" },
};

// Three flag buttons, each with a gold frame behind it named `markPrefix` + language, shown for
// the chosen language; a tap calls `choose` with the language's code.
void LanguageFlags(Object& parent, Vector2 anchor, Vector2 first, const std::string& markPrefix,
                   std::function<void(int)> choose, std::array<Ref<Object>*, 3> marks)
{
    for (size_t i = 0; i < 3; ++i)
    {
        const LanguageChoice& language = kLanguages[i];
        // Flags stand 100 apart: from first.x = -100 they land at -100, 0 and 100.
        const Vector2 at { first.x + 100 * static_cast<float>(i), first.y };
        // The mark is made before the flag so that it lies behind it. At 92 by 66 against 78 by
        // 52, it leaves a gold rim of 7 on each side.
        Object& mark =
            MakePanel(parent, markPrefix + language.name, anchor, at, { 92, 66 }, Colors::kGold).GetObject();
        *marks[i] = mark.SelfRef();
        engine::Image& flag =
            MakePanel(parent, std::string("Flag") + language.name, anchor, at, { 78, 52 }, Color::White());
        flag.SetSprite(MenuPictures::Flag(language.flag));
        // `choose` and the code are captured by value, because the button outlives both this call
        // and the loop variable.
        OnClick(flag.GetObject().AddComponent<engine::Button>(),
                [choose, code = static_cast<int>(language.code)] { choose(code); });
    }
}

// Makes the arrow alone and hooks no action to it. The caller wires the tap, since some screens go
// back through the controller and others through their own behaviour, as the profile choice does
// with ReturnToLogin.
engine::Button& BackButton(Object& parent, const std::string& name)
{
    return IconButton(parent, name, PanelPictures::ArrowLeft(), kTopLeft, { 70, -64 }, 84, Colors::kSea);
}

// What the Build functions share while the scene is made. It lives on BuildPanelMenuScene's stack,
// so no callback may capture it by reference; components get Refs made from its pointers instead.
// `loginScreen` stays null until its object is made after the splash, and `login` until
// BuildLoginPanel has run.
struct Menu
{
    MainMenuBehaviour* controller { nullptr };
    PanelAccountFlows* flows { nullptr };
    Object* root { nullptr };
    Object* loginScreen { nullptr };
    LoginScreenBehaviour* login { nullptr };
};

// Makes two full-screen layers under one splash object. Each has a CanvasGroup that the behaviour
// keeps, so a layer can be faded as a whole instead of label by label.
void BuildSplash(Menu& menu)
{
    Object& splash = Screen(*menu.root, "Splashscreen", Colors::kSand);
    auto& behaviour = splash.AddComponent<SplashScreenBehaviour>();
    menu.controller->SplashPanel = splash.SelfRef();

    Object& spoiler = Screen(splash, "SpoilerScreen", Colors::kSand);
    behaviour.SpoilerScreen = RefTo(spoiler.AddComponent<engine::CanvasGroup>());
    behaviour.TitleText =
        RefTo(Text(spoiler, "TitleText", kTop, { 0, -120 }, { 1000, 90 }, 60, Colors::kSea, true));
    behaviour.MainText = RefTo(Text(spoiler, "MainText", kCentre, { 0, 60 }, { 1000, 160 }, 36));
    // Theme numbers run from 0 to 2 and give x = -300, 0 and 300, so the row is centred.
    for (int theme = 0; theme < 3; ++theme)
    {
        Picture(spoiler, "SplashTheme" + std::to_string(theme), PanelPictures::ThemeIcons(theme)[0], kCentre,
                { -300.0f + 300 * static_cast<float>(theme), -170 }, { 210, 210 });
    }

    Object& first = Screen(splash, "SplashScreen", Colors::kSea);
    behaviour.SplashScreen = RefTo(first.AddComponent<engine::CanvasGroup>());
    engine::Label& title =
        Text(first, "AppNameEmptyAtLaunch", kCentre, { 0, 150 }, { 1000, 140 }, 110, Color::White(), true);
    // The name is written in code. Its label's object carries the "EmptyAtLaunch" ending, like the
    // parental gate's labels, which code fills too.
    title.SetText("Storyglass");
    const auto& avatars = PanelPictures::Avatars();
    // A step of 170 leaves 20 between grounds 150 wide. Six avatars run from -425 to 425 and are
    // centred; another count would sit off centre. AvatarColours is read with the same index, so
    // it needs an entry for each avatar.
    for (size_t i = 0; i < avatars.size(); ++i)
    {
        const float x = -425.0f + 170 * static_cast<float>(i);
        MakePanel(first, "SplashAvatarGround" + std::to_string(i), kCentre, { x, -90 }, { 150, 150 },
                  PanelPictures::AvatarColours()[i]);
        Picture(first, "SplashAvatar" + std::to_string(i), avatars[i], kCentre, { x, -90 }, { 140, 140 });
    }
}

// Makes the first sign-in panel and puts the LoginScreenBehaviour on it. That one behaviour also
// serves the email sign-in screen, whose fields BuildInternalLogin fills, and menu.login carries
// it over.
void BuildLoginPanel(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    Object& panel = Screen(*menu.loginScreen, "LoginPanel", Colors::kSky);
    controller.LoginPanel = panel.SelfRef();
    LoginScreenBehaviour& login = panel.AddComponent<LoginScreenBehaviour>();
    menu.login = &login;
    login.mainPanel = RefTo(controller);
    login.accountFlows = RefTo(*menu.flows);

    // Narrow enough for the smallest screen: the longest welcome still holds on one line.
    Text(panel, "LoginTitle", kTop, { 0, -100 }, { 900, 80 }, 50, Colors::kInk, true);
    Text(panel, "LoginSubtitle", kTop, { 0, -172 }, { 900, 50 }, 30, Colors::kSoft);
    // Callbacks take this Ref and not the local reference, since they run after this function has
    // returned.
    Ref<LoginScreenBehaviour> self = RefTo(login);
    // A row joins the object's name, its text id, its colour and the method a tap calls. The
    // method is held as a member pointer, so the loop can wire the three buttons alike.
    struct Choice
    {
        const char* name;
        const char* id;
        Color fill;
        void (LoginScreenBehaviour::*click)();
    };
    const Choice choices[] = {
        { "SignInButton", "LoginSignInButton", Colors::kSea, &LoginScreenBehaviour::InternalConnectionClick },
        { "CreateButton", "LoginCreateButton", Colors::kWarm, &LoginScreenBehaviour::CreateAccountClick },
        { "SkipButton", "LoginSkipButton", Colors::kPlay, &LoginScreenBehaviour::AvoidingLoginClick },
    };
    // The centres fall at 40, -84 and -208: a step of 124 for buttons 96 high leaves 28 between
    // them.
    float y = 40;
    for (const Choice& choice : choices)
    {
        OnClick(Button(panel, choice.name, choice.id, kCentre, { 0, y }, { 520, 96 }, choice.fill, 34), self,
                choice.click);
        y -= 124;
    }
    // Taps on the flags go to the controller, which also holds the three marks, so the chosen
    // language and its gold frame are handled by one object.
    Ref<MainMenuBehaviour> menuRef = RefTo(controller);
    // Beneath the three choices: a long welcome in any language never runs into them.
    LanguageFlags(panel, kBottom, { -100, 56 }, "LanguageImage_",
                  Guarded(menuRef, &MainMenuBehaviour::ChangeLanguage),
                  { &controller.LanguageImage_English, &controller.LanguageImage_French,
                    &controller.LanguageImage_Spanish });

    Object& avoid = Dialog(panel, "AvoidLoginPanel", { 760, 420 });
    // Dialog returns the card, whose parent is the overlay around it. The field keeps the parent,
    // so that hiding the panel takes the overlay away with the card; a Ref to the card would leave
    // the overlay standing. The other dialogs of this scene follow the same rule.
    login.AvoidLoginPanel = avoid.Parent()->SelfRef();
    Text(avoid, "AvoidLoginTitle", kTop, { 0, -60 }, { 700, 60 }, 40, Colors::kInk, true);
    Text(avoid, "AvoidLoginText", kCentre, { 0, 30 }, { 680, 120 }, 28);
    // Confirm goes through the behaviour, while cancel just hides the overlay and leaves the login
    // panel as it was.
    OnClick(Button(avoid, "AvoidLoginConfirm", "AvoidLoginConfirm", kBottom, { -160, 80 }, { 280, 88 },
                   Colors::kPlay),
            self, &LoginScreenBehaviour::ConfirmAvoidingLoginClick);
    ShowOnClick(Button(avoid, "AvoidLoginCancel", "AvoidLoginCancel", kBottom, { 160, 80 }, { 280, 88 },
                       Colors::kSoft),
                login.AvoidLoginPanel, false);
}

// Adds the email sign-in screen and its two dialogs. No new behaviour is made: inputs and dialogs
// are stored in the LoginScreenBehaviour that BuildLoginPanel created, so this must run after it,
// as menu.login is dereferenced at once.
void BuildInternalLogin(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    LoginScreenBehaviour& login = *menu.login;
    Object& panel = Screen(*menu.loginScreen, "InternalLoginScreen", Colors::kSky);
    controller.InternalLoginPanel = panel.SelfRef();
    Ref<MainMenuBehaviour> menuRef = RefTo(controller);
    Ref<LoginScreenBehaviour> self = RefTo(login);
    OnClick(BackButton(panel, "BackButton"), menuRef, &MainMenuBehaviour::ReturnToPreviousPanel);
    Object& card = MakePanel(panel, "Card", kCentre, { 0, -10 }, { 680, 560 }, Colors::kCard).GetObject();
    Text(card, "InternalLoginTitle", kTop, { 0, -60 }, { 620, 60 }, 44, Colors::kInk, true);
    login.EmailField =
        RefTo(Field(card, "EmailField", "InternalLoginEmailPlaceholder", kTop, { 0, -160 }, { 560, 76 }));
    login.PassWordField = RefTo(Field(card, "PassWordField", "InternalLoginPasswordPlaceholder", kTop,
                                      { 0, -256 }, { 560, 76 }, engine::ContentType::Password));
    engine::Button& signIn =
        Button(card, "SignInButton", "InternalLoginButton", kTop, { 0, -366 }, { 560, 92 }, Colors::kSea, 34);
    OnClick(signIn, self, &LoginScreenBehaviour::InternalConnexion);
    // Get gives the pointers held by the Refs filled just above, so this call has to come after
    // both fields and the button are made.
    SubmitWith({ login.EmailField.Get(), login.PassWordField.Get() }, signIn);
    // A clear ground with a coloured label makes this button look like plain text under the
    // sign-in button.
    OnClick(Button(card, "ForgottenButton", "ForgottenPasswordButton", kBottom, { 0, 50 }, { 560, 60 },
                   Color::Clear(), 24, Colors::kSea),
            self, &LoginScreenBehaviour::ForgottenPasswordClick);

    Object& forgot = Dialog(panel, "ForgottenPasswordPanel", { 720, 460 });
    login.ForgottenPasswordPanel = forgot.Parent()->SelfRef();
    Text(forgot, "ForgottenPasswordTitle", kTop, { 0, -56 }, { 660, 60 }, 38, Colors::kInk, true);
    Text(forgot, "ForgottenPasswordText", kTop, { 0, -130 }, { 660, 70 }, 26, Colors::kSoft);
    login.emailForNewPassword = RefTo(Field(forgot, "EmailForNewPassword", "InternalLoginEmailPlaceholder",
                                            kTop, { 0, -230 }, { 560, 76 }));
    engine::Button& send = Button(forgot, "SendButton", "ForgottenPasswordSend", kBottom, { -150, 70 },
                                  { 280, 84 }, Colors::kSea);
    OnClick(send, self, &LoginScreenBehaviour::ForgottenPasswordValidate);
    SubmitWith({ login.emailForNewPassword.Get() }, send);
    ShowOnClick(Button(forgot, "CancelButton", "ForgottenPasswordCancel", kBottom, { 150, 70 }, { 280, 84 },
                       Colors::kSoft),
                login.ForgottenPasswordPanel, false);

    Object& info = Dialog(panel, "InternalInfoPanel", { 760, 440 });
    login.internalInfoPanel = info.Parent()->SelfRef();
    // The flows and the login behaviour hold Refs to the same dialog, so a change to its buttons
    // or its lifetime touches both.
    menu.flows->informationPanel = login.internalInfoPanel;
    login.InternalLogin_Info_TitleText = RefTo(
        Text(info, "InternalLogin_Info_TitleText", kTop, { 0, -64 }, { 700, 64 }, 42, Colors::kInk, true));
    login.InternalLogin_Info_PlainText =
        RefTo(Text(info, "InternalLogin_Info_PlainText", kCentre, { 0, 20 }, { 680, 150 }, 28));
    Ref<PanelAccountFlows> flows = RefTo(*menu.flows);
    engine::Button& next = Button(info, "ContinueButton", "InternalLoginContinue", kBottom, { 150, 76 },
                                  { 280, 88 }, Colors::kPlay);
    // Kept as an object and not as a button, which lets the behaviour switch the whole of it on or
    // off.
    login.ContinueButton = next.GetObject().SelfRef();
    // Continue hands over to the flows; close hides the dialog and does nothing more.
    OnClick(next, flows, &PanelAccountFlows::ContinueAfterInformation);
    ShowOnClick(
        Button(info, "CloseButton", "InternalLoginClose", kBottom, { -150, 76 }, { 280, 88 }, Colors::kSoft),
        login.internalInfoPanel, false);
}

// Builds the account form. The form's behaviour and the flows are linked both ways: accountFlows
// gives the form the flows, and menu.flows->creation gives the flows the form, so the two links
// are set together.
void BuildCreateAccount(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    Object& panel = Screen(*menu.loginScreen, "CreateAccount", Colors::kSky);
    controller.CreateAccountPanel = panel.SelfRef();
    auto& creation = panel.AddComponent<AccountCreationBehaviour>();
    creation.accountFlows = RefTo(*menu.flows);
    menu.flows->creation = RefTo(creation);
    Ref<MainMenuBehaviour> menuRef = RefTo(controller);
    OnClick(BackButton(panel, "BackButton"), menuRef, &MainMenuBehaviour::ReturnToPreviousPanel);
    Object& card = MakePanel(panel, "Card", kCentre, { 0, -20 }, { 700, 640 }, Colors::kCard).GetObject();
    Text(card, "CreateAccountTitle", kTop, { 0, -54 }, { 640, 60 }, 42, Colors::kInk, true);
    creation.UsernameField =
        RefTo(Field(card, "UsernameField", "CreateAccountNamePlaceholder", kTop, { 0, -140 }, { 580, 70 }));
    creation.EmailField =
        RefTo(Field(card, "EmailField", "InternalLoginEmailPlaceholder", kTop, { 0, -226 }, { 580, 70 }));
    creation.PassWordField = RefTo(Field(card, "PassWordField", "InternalLoginPasswordPlaceholder", kTop,
                                         { 0, -312 }, { 580, 70 }, engine::ContentType::Password));
    creation.ConfirmationPasswordField =
        RefTo(Field(card, "ConfirmationPasswordField", "CreateAccountConfirmPlaceholder", kTop, { 0, -398 },
                    { 580, 70 }, engine::ContentType::Password));
    Ref<AccountCreationBehaviour> self = RefTo(creation);
    engine::Button& create = Button(card, "CreateButton", "CreateAccountButton", kBottom, { 0, 70 },
                                    { 580, 92 }, Colors::kWarm, 34);
    OnClick(create, self, &AccountCreationBehaviour::CreateAccount);
    // The list follows the form from top to bottom. A field added to the form has to be added here
    // as well if it is to submit with the same button.
    SubmitWith({ creation.UsernameField.Get(), creation.EmailField.Get(), creation.PassWordField.Get(),
                 creation.ConfirmationPasswordField.Get() },
               create);

    Object& info = Dialog(panel, "CreateAccountInfoPanel", { 760, 400 });
    creation.Informationpanel = info.Parent()->SelfRef();
    creation.CreateAccount_Validation_PlainText =
        RefTo(Text(info, "CreateAccount_Validation_PlainText", kCentre, { 0, 50 }, { 680, 180 }, 30));
    // Continue carries two callbacks: one hides this dialog, the other asks the controller for a
    // panel by name. That name must match the one BuildInternalLogin gives its screen,
    // "InternalLoginScreen", so renaming one means renaming the other.
    engine::Button& next = Button(info, "ContinueButton", "CreateAccountContinue", kBottom, { 150, 70 },
                                  { 280, 88 }, Colors::kPlay);
    creation.ContinueButton = next.GetObject().SelfRef();
    // The new account signs in on the sign-in panel.
    ShowOnClick(next, creation.Informationpanel, false);
    // The login panel stays behind it, so that its back button still answers.
    OnClick(next, menuRef,
            [](MainMenuBehaviour& m) { m.ReturnToOrGoWithoutTrace("InternalLoginScreen", false); });
    ShowOnClick(
        Button(info, "CloseButton", "CreateAccountClose", kBottom, { -150, 70 }, { 280, 88 }, Colors::kSoft),
        creation.Informationpanel, false);
}

// An avatar on its coloured ground, as cards and buttons show it.
Object& AvatarBadge(Object& parent, const std::string& name, Vector2 anchor, Vector2 position, float size,
                    engine::Image** ground, engine::Image** picture)
{
    // `ground` and `picture` are out parameters that must not be null; both are set on each call,
    // so callers can dereference their pointers straight away. The badge starts white with the
    // first avatar, and its real colour and face are set afterwards.
    engine::Image& back = MakePanel(parent, name, anchor, position, { size, size }, Color::White());
    // The face is 0.92 of the ground: a badge of 130 gets a face of 119.6, which leaves a thin rim
    // of colour.
    engine::Image& face = Picture(back.GetObject(), "Face", PanelPictures::Avatars()[0], kCentre, {},
                                  { size * 0.92f, size * 0.92f });
    // The face takes no taps, so they land on the ground, the object that some callers turn into a
    // button.
    face.SetRaycastTarget(false);
    *ground = &back;
    *picture = &face;
    return back.GetObject();
}

// Builds the choice of child. No card is made here: the behaviour receives a function that makes
// one and an empty container to put the cards in.
void BuildProfilSelection(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    Object& panel = Screen(*menu.root, "ProfilSelection", Colors::kSand);
    controller.ProfilSelectionPanel = panel.SelfRef();
    auto& selection = panel.AddComponent<ProfilSelectionBehaviour>();
    selection.mainPanel = RefTo(controller);
    // Pictures and background colours are two lists meant to be read with one index, so their
    // orders must agree.
    selection.ProfilePictureList = PanelPictures::Avatars();
    selection.ProfileBackgroundList = PanelPictures::AvatarColours();
    Ref<ProfilSelectionBehaviour> self = RefTo(selection);
    OnClick(BackButton(panel, "BackButton"), self, &ProfilSelectionBehaviour::ReturnToLogin);
    Text(panel, "ProfilSelectionTitle", kTop, { 0, -64 }, { 900, 80 }, 56, Colors::kInk, true);
    // This container must hold nothing but cards, because the template works out a card's place
    // from the number of children.
    Object& container = panel.CreateChild("ProfilContainer");
    container.AddComponent<engine::RectTransform>().Stretch();
    selection.ProfilContainer = container.SelfRef();
    // Captures nothing, so it can be called long after this function has returned. It makes the
    // card's parts and links them to its behaviour, but leaves the name, the counts, the picture
    // and the actions of both buttons to be filled in afterwards.
    selection.ProfilCardTemplate = [](Object& parent) -> Object& {
        // Counted before the new card is added, so the first card gets 0. Three cards make a row:
        // index 4 is column 1 of row 1, thus x = -350 + 350 = 0 and y = 130 - 215 = -85. The steps
        // leave 20 across and 19 down between cards of 330 by 196.
        const size_t index = parent.ChildCount();
        const Vector2 at { -350.0f + 350 * static_cast<float>(index % 3),
                           130.0f - 215 * static_cast<float>(index / 3) };
        engine::Image& card = MakePanel(parent, "ProfilCard", kCentre, at, { 330, 196 }, Colors::kCard);
        Object& object = card.GetObject();
        auto& behaviour = object.AddComponent<ProfilCardBehaviour>();
        // The whole card is one button; the pencil added below is a second, smaller one on top of
        // it.
        behaviour.ProfilButton = RefTo(object.AddComponent<engine::Button>());
        engine::Image* ground = nullptr;
        engine::Image* face = nullptr;
        AvatarBadge(object, "ProfilImage", { 0, 0.5f }, { 78, 14 }, 124, &ground, &face);
        behaviour.ProfilImageBackground = RefTo(*ground);
        behaviour.ProfilImage = RefTo(*face);
        engine::Label& name = Text(object, "ProfilNameEmptyAtLaunch", { 0, 0.5f }, { 250, 58 }, { 170, 50 },
                                   30, Colors::kInk, true);
        // Without this a long name would break onto a second line and run down towards the star
        // count.
        name.SetWrap(false);
        behaviour.ProfilName = RefTo(name);
        // The star and the trophy ignore taps, so they do not get in the way of the card's own
        // button.
        Picture(object, "StarIcon", PanelPictures::Star(), { 0, 0.5f }, { 184, 10 }, { 34, 34 })
            .SetRaycastTarget(false);
        behaviour.ProfilStarCount =
            RefTo(Text(object, "ProfilStarCountEmptyAtLaunch", { 0, 0.5f }, { 262, 10 }, { 120, 40 }, 24));
        Picture(object, "TrophyIcon", PanelPictures::Trophies()[0], { 0, 0.5f }, { 184, -34 }, { 34, 34 })
            .SetRaycastTarget(false);
        behaviour.ProfilSuccesCount =
            RefTo(Text(object, "ProfilSuccesCountEmptyAtLaunch", { 0, 0.5f }, { 226, -34 }, { 50, 40 }, 24));
        behaviour.ProfilProgression = RefTo(
            ProgressBar(object, "ProfilProgression", { 0, 0 }, { 130, 20 }, { 236, 14 }, Colors::kGold));
        behaviour.EditButton = RefTo(IconButton(object, "EditButton", PanelPictures::Pencil(), { 1, 0 },
                                                { -36, 36 }, 56, Colors::kSky));
        return object;
    };
    Ref<MainMenuBehaviour> menuRef = RefTo(controller);
    engine::Button& create = Button(panel, "CreateProfilButton", "ProfilCreateButton", kBottom, { 0, 70 },
                                    { 440, 92 }, Colors::kWarm, 34);
    // The behaviour keeps this button as well, although the tap goes straight to the controller.
    selection.createNewProfilButton = RefTo(create);
    OnClick(create, menuRef, &MainMenuBehaviour::SwitchToProfilCreationPanel);
}

// Builds the form for a new child. The picture list, the colour list and the previews follow the
// order of PanelPictures::Avatars, so one index means the same avatar in all three.
void BuildProfilCreation(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    Object& panel = Screen(*menu.root, "ProfileCreation", Colors::kSand);
    controller.ProfileCreationPanel = panel.SelfRef();
    auto& creation = panel.AddComponent<ProfilCreationBehaviour>();
    creation.mainPanel = RefTo(controller);
    creation.ProfilePictureList = PanelPictures::Avatars();
    creation.ProfileBackgroundList = PanelPictures::AvatarColours();
    Ref<MainMenuBehaviour> menuRef = RefTo(controller);
    OnClick(BackButton(panel, "BackButton"), menuRef, &MainMenuBehaviour::ReturnToPreviousPanel);
    Text(panel, "ProfileCreationTitle", kTop, { 0, -64 }, { 900, 80 }, 52, Colors::kInk, true);
    Object& row = panel.CreateChild("ScrollingAreaContainer");
    row.AddComponent<engine::RectTransform>().Stretch();
    creation.ScrollingAreaContainer = row.SelfRef();
    creation.AvatarTemplate = [](Object& parent) -> Object& {
        // The children already in the row give the next place: index 3 lands at x = -400 + 3 * 160
        // = 80. Slots are 150 wide, so 10 stays free between them, and six of them are centred
        // from -400 to 400.
        const size_t index = parent.ChildCount();
        const Vector2 at { -400.0f + 160 * static_cast<float>(index), 140 };
        // The slot is a bare parent, so the border can be switched without touching the avatar.
        // The border is made first to lie behind the badge, and at 150 against 130 it shows 10 of
        // gold on each side.
        Object& slot = parent.CreateChild("AvatarButton");
        slot.AddComponent<engine::RectTransform>().Place(kCentre, at, { 150, 150 });
        auto& avatar = slot.AddComponent<AvatarTemplateBehaviour>();
        avatar.SelectionBorder = MakePanel(slot, "SelectionBorder", kCentre, {}, { 150, 150 }, Colors::kGold)
                                     .GetObject()
                                     .SelfRef();
        engine::Image* ground = nullptr;
        engine::Image* face = nullptr;
        Object& badge = AvatarBadge(slot, "Avatar", kCentre, {}, 130, &ground, &face);
        avatar.BackgroundColour = RefTo(*ground);
        avatar.ImageProfil = RefTo(*face);
        // The button sits on the badge and not on the slot, so the gold border is no part of it.
        avatar.ActionButton = RefTo(badge.AddComponent<engine::Button>());
        return slot;
    };
    const auto& avatars = PanelPictures::Avatars();
    // Makes one large preview per avatar, at the same spot and in avatar order. They cover each
    // other fully, so which one is seen depends on the behaviour switching them through
    // SelectedIconPreview.
    for (size_t i = 0; i < avatars.size(); ++i)
    {
        engine::Image* ground = nullptr;
        engine::Image* face = nullptr;
        Object& preview =
            AvatarBadge(panel, "Preview" + std::to_string(i), kCentre, { -320, -130 }, 230, &ground, &face);
        ground->SetColor(PanelPictures::AvatarColours()[i]);
        face->SetSprite(avatars[i]);
        creation.SelectedIconPreview.push_back(preview.SelfRef());
    }
    Text(panel, "ProfilNameCaption", kCentre, { 130, -60 }, { 520, 50 }, 30, Colors::kSoft);
    creation.ProfilName =
        RefTo(Field(panel, "ProfilName", "ProfilNamePlaceholder", kCentre, { 130, -125 }, { 520, 80 }));
    Ref<ProfilCreationBehaviour> self = RefTo(creation);
    engine::Button& create = Button(panel, "CreateButton", "ProfilCreateConfirm", kCentre, { 130, -245 },
                                    { 520, 96 }, Colors::kPlay, 36);
    OnClick(create, self, &ProfilCreationBehaviour::CreateAndKeepProfil);
    SubmitWith({ creation.ProfilName.Get() }, create);
}

// Builds a child's own page. The two tables below hold the addresses of the behaviour's Ref fields
// so that loops can fill them, and a row's number or place ties the field to a theme or a trophy.
void BuildProfilReview(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    Object& panel = Screen(*menu.root, "ProfileReview", Colors::kSand);
    controller.ProfileReviewPanel = panel.SelfRef();
    auto& review = panel.AddComponent<ProfilInformationsBehaviours>();
    review.mainPanel = RefTo(controller);
    review.TrophyLogos = PanelPictures::Trophies();
    Ref<ProfilInformationsBehaviours> self = RefTo(review);
    OnClick(BackButton(panel, "BackButton"), self, &ProfilInformationsBehaviours::ReturnToProfilSelection);
    const auto& avatars = PanelPictures::Avatars();
    // The badges are stacked at one place as in BuildProfilCreation, and AvatarList keeps them in
    // avatar order, so an index picks the one to show.
    for (size_t i = 0; i < avatars.size(); ++i)
    {
        engine::Image* ground = nullptr;
        engine::Image* face = nullptr;
        Object& badge =
            AvatarBadge(panel, "Avatar" + std::to_string(i), kCentre, { -380, 150 }, 210, &ground, &face);
        ground->SetColor(PanelPictures::AvatarColours()[i]);
        face->SetSprite(avatars[i]);
        review.AvatarList.push_back(badge.SelfRef());
    }
    review.ProfilName =
        RefTo(Field(panel, "ProfilName", "ProfilNamePlaceholder", kCentre, { 40, 215 }, { 420, 76 }));
    // The pencil (76 wide at 310) and the validate button (200 wide at 370) overlap beside the
    // field, so they fit there only when shown in turn. The behaviour holds Refs to both.
    review.EditProfileName = RefTo(IconButton(panel, "EditProfileName", PanelPictures::Pencil(), kCentre,
                                              { 310, 215 }, 76, Colors::kSky));
    OnClick(*review.EditProfileName.Get(), self, &ProfilInformationsBehaviours::EditName);
    review.ValidateProfileName = RefTo(Button(panel, "ValidateProfileName", "ProfilNameValidate", kCentre,
                                              { 370, 215 }, { 200, 76 }, Colors::kPlay, 28));
    OnClick(*review.ValidateProfileName.Get(), self, &ProfilInformationsBehaviours::SetNewName);
    SubmitWith({ review.ProfilName.Get() }, *review.ValidateProfileName.Get());

    // Ties a theme number to its text id and to the slider field to fill. The id also begins the
    // names of the icon and the bar, as in "ReviewPirateLabelIcon".
    struct Row
    {
        const char* id;
        Ref<engine::Slider>* slider;
        int theme;
    };
    const Row rows[] = { { "ReviewPirateLabel", &review.PirateProgression, 0 },
                         { "ReviewKingdomLabel", &review.KingdomProgression, 1 },
                         { "ReviewAnimalLabel", &review.AnimalProgression, 2 } };
    // The rows fall at 120, 48 and -24, 72 apart.
    float y = 120;
    for (const Row& row : rows)
    {
        Picture(panel, std::string(row.id) + "Icon", PanelPictures::ThemeIcons(row.theme)[0], kCentre,
                { -130, y }, { 60, 60 });
        Text(panel, row.id, kCentre, { 0, y }, { 180, 50 }, 28).SetAlignment(engine::TextAnchor::MiddleLeft);
        *row.slider = RefTo(ProgressBar(panel, std::string(row.id) + "Progress", kCentre, { 300, y },
                                        { 320, 26 }, Colors::kGold));
        y -= 72;
    }

    Text(panel, "ReviewTrophiesTitle", kCentre, { 0, -112 }, { 900, 50 }, 32, Colors::kInk, true);
    // Listed in trophy order: the position here is also the number that picks the won picture and
    // that ShowTrophyPanel receives. Trophies::Count must stay within these six entries, as the
    // loop writes through them.
    Ref<Object>* marks[] = { &review.PirateUnlocked,      &review.KingdomUnlocked,
                             &review.AnimalUnlocked,      &review.FirstLessonUnlocked,
                             &review.TenthLessonUnlocked, &review.AllLessonUnlocked };
    for (int order = 0; order < Trophies::Count; ++order)
    {
        const Vector2 at { -400.0f + 160 * static_cast<float>(order), -210 };
        // The picture of a trophy still to win is the base and carries the button. The won one
        // lies over it as a child, so hiding the child uncovers the base, and as the child ignores
        // taps, the trophy answers in either state.
        engine::Image& base = Picture(panel, "Trophy" + std::to_string(order), PanelPictures::TrophyToWin(),
                                      kCentre, at, { 120, 120 });
        engine::Image& won =
            Picture(base.GetObject(), "Won", PanelPictures::Trophies()[static_cast<size_t>(order)], kCentre,
                    {}, { 120, 120 });
        won.SetRaycastTarget(false);
        *marks[order] = won.GetObject().SelfRef();
        // `order` is captured by value, so a button keeps its own number after the loop moves on.
        OnClick(base.GetObject().AddComponent<engine::Button>(), self,
                [order](ProfilInformationsBehaviours& r) { r.ShowTrophyPanel(order); });
    }
    // The bin calls RemoveProfil, while ValidateRemoveProfil is wired to the red button of the
    // second dialog below, so asking and confirming stay two separate steps.
    OnClick(IconButton(panel, "RemoveButton", PanelPictures::Bin(), { 1, 0 }, { -70, 64 }, 84,
                       Color::Rgba8(255, 225, 225)),
            self, &ProfilInformationsBehaviours::RemoveProfil);

    Object& trophy = Dialog(panel, "TrophyInfoPanel", { 720, 460 });
    review.TrophyInfoPanel = trophy.Parent()->SelfRef();
    review.TrophyInfoLogo = RefTo(
        Picture(trophy, "TrophyInfoLogo", PanelPictures::Trophies()[0], kTop, { 0, -110 }, { 150, 150 }));
    review.TrophyInfoPanelTitle =
        RefTo(Text(trophy, "TrophyInfoPanelTitle", kTop, { 0, -220 }, { 660, 56 }, 38, Colors::kInk, true));
    review.TrophyInfoPanelText =
        RefTo(Text(trophy, "TrophyInfoPanelText", kTop, { 0, -300 }, { 660, 90 }, 28));
    ShowOnClick(
        Button(trophy, "CloseButton", "TrophyInfoClose", kBottom, { 0, 56 }, { 260, 76 }, Colors::kSea),
        review.TrophyInfoPanel, false);

    Object& need = Dialog(panel, "NeedInfoPanel", { 720, 460 });
    review.NeedInfoPanel = need.Parent()->SelfRef();
    engine::Image& needLogo =
        Picture(need, "NeedeInfoLogo", PanelPictures::Trophies()[0], kTop, { 0, -110 }, { 150, 150 });
    // The grey tint dims the picture and sets it apart from the full-colour logo of the trophy
    // dialog.
    needLogo.SetColor(Color { 0.55f, 0.55f, 0.55f, 1 });
    review.NeedeInfoLogo = RefTo(needLogo);
    review.NeedInfoPanelTitle =
        RefTo(Text(need, "NeedInfoPanelTitle", kTop, { 0, -220 }, { 660, 56 }, 38, Colors::kInk, true));
    review.NeedInfoPanelText = RefTo(Text(need, "NeedInfoPanelText", kTop, { 0, -300 }, { 660, 90 }, 28));
    review.ValidateSuppressionButton =
        RefTo(Button(need, "ValidateSuppressionButton", "ProfilRemoveConfirm", kBottom, { -150, 56 },
                     { 260, 76 }, Color::Rgba8(220, 60, 60)));
    OnClick(*review.ValidateSuppressionButton.Get(), self,
            &ProfilInformationsBehaviours::ValidateRemoveProfil);
    ShowOnClick(Button(need, "CloseButton", "NeedInfoClose", kBottom, { 150, 56 }, { 260, 76 }, Colors::kSea),
                review.NeedInfoPanel, false);
}

// A theme card of the carousel: its picture, name, stars and progress; the card is its button.
struct ThemeCard
{
    // Plain pointers, meant for immediate use: BuildThemeSelection turns them into Refs as soon as
    // the cards are made.
    engine::Button* button;
    engine::Slider* progress;
    engine::Label* stars;
};

// Makes one card and returns the parts that the theme behaviour needs. No offset is given, so the
// cards start on the same spot at the strip's centre, and spreading them is left to the strip's
// CarouselView.
ThemeCard MakeThemeCard(Object& strip, const std::string& name, int theme, Color colour)
{
    engine::Image& card = MakePanel(strip, name, kCentre, {}, { 440, 440 }, colour);
    Object& object = card.GetObject();
    Picture(object, "Picture", PanelPictures::ThemeIcons(theme)[0], kTop, { 0, -150 }, { 250, 250 })
        .SetRaycastTarget(false);
    Text(object, name + "Name", kBottom, { 0, 120 }, { 400, 64 }, 44, Color::White(), true);
    Picture(object, "StarIcon", PanelPictures::Star(), kBottom, { -70, 62 }, { 48, 48 })
        .SetRaycastTarget(false);
    // The label's name comes from the theme number and not from `name`: 0 gives PirateStar, 1
    // gives KingdomStar and any other number AnimalStar.
    const std::string starName = theme == 0 ? "PirateStar" : theme == 1 ? "KingdomStar" : "AnimalStar";
    engine::Label& stars =
        Text(object, starName + "EmptyAtLaunch", kBottom, { 30, 62 }, { 160, 48 }, 32, Color::White(), true);
    engine::Slider& progress =
        ProgressBar(object, name + "Progress", kBottom, { 0, 24 }, { 360, 18 }, Colors::kGold);
    return { &object.AddComponent<engine::Button>(), &progress, &stars };
}

// Builds the theme choice. Its Refs go to three components: the theme behaviour gets the cards and
// the dialog, the carousel gets its window and dots, and the controller gets the language marks
// and the camera notice.
void BuildThemeSelection(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    Object& panel = Screen(*menu.root, "ThemeSelectionScreen", Colors::kSky);
    controller.ThemeSelectionPanel = panel.SelfRef();
    auto& themes = panel.AddComponent<ThemeSelectionBehaviour>();
    themes.accountFlows = RefTo(*menu.flows);
    themes.PirateSceneName = std::string(PanelSceneNames::kPirateMap);
    themes.KingdomSceneName = std::string(PanelSceneNames::kKingdomMap);
    themes.AnimalSceneName = std::string(PanelSceneNames::kAnimalMap);
    themes.PirateIcons = PanelPictures::ThemeIcons(0);
    themes.KingdomIcons = PanelPictures::ThemeIcons(1);
    themes.AnimalIcons = PanelPictures::ThemeIcons(2);
    Ref<ThemeSelectionBehaviour> self = RefTo(themes);
    Ref<MainMenuBehaviour> menuRef = RefTo(controller);

    // Beside the child's picture, clear of the flags on the right.
    Text(panel, "ThemeSelectionTitle", kTopLeft, { 350, -64 }, { 420, 70 }, 42, Colors::kInk, true)
        .SetAlignment(engine::TextAnchor::MiddleLeft);
    const auto& avatars = PanelPictures::Avatars();
    // The button goes on each badge and not on one alone, since it is not known here which child's
    // picture will be showing.
    for (size_t i = 0; i < avatars.size(); ++i)
    {
        engine::Image* ground = nullptr;
        engine::Image* face = nullptr;
        Object& badge =
            AvatarBadge(panel, "ProfilImage" + std::to_string(i), kTopLeft, { 70, -64 }, 96, &ground, &face);
        ground->SetColor(PanelPictures::AvatarColours()[i]);
        face->SetSprite(avatars[i]);
        themes.ProfilImage.push_back(badge.SelfRef());
        // The child's picture leads back to the choice of child.
        OnClick(badge.AddComponent<engine::Button>(), menuRef, &MainMenuBehaviour::ReturnToPreviousPanel);
    }
    OnClick(IconButton(panel, "DisconnectButton", PanelPictures::Door(), kTopRight, { -64, -64 }, 84,
                       Colors::kSea),
            self, &ThemeSelectionBehaviour::Disconnect);
    // The flags below stand at -430, -330 and -230 from the right edge, so this caption at -330 is
    // centred under the middle one. Their taps go to the theme behaviour, yet their marks belong
    // to the controller; on the login panel one object has both.
    Text(panel, "LearningLanguageCaption", kTopRight, { -330, -122 }, { 300, 36 }, 22, Colors::kSoft);
    LanguageFlags(panel, kTopRight, { -430, -64 }, "InGameLanguageImage_",
                  Guarded(self, &ThemeSelectionBehaviour::ChangeLearningLanguage),
                  { &controller.InGameLanguageImage_English, &controller.InGameLanguageImage_French,
                    &controller.InGameLanguageImage_Spanish });

    // The window is as large as one card, 440 by 440. It is the strip's sibling and not its parent
    // or child, so moving the strip does not move it.
    Object& window = panel.CreateChild("ViewWindow");
    window.AddComponent<engine::RectTransform>().Place(kCentre, { 0, 0 }, { 440, 440 });
    Object& strip = panel.CreateChild("ThemeCarousel");
    strip.AddComponent<engine::RectTransform>().Place(kCentre, { 0, 0 }, { 440, 440 });
    const ThemeCard pirate = MakeThemeCard(strip, "ThemeCardPirate", 0, Color::Rgba8(40, 120, 200));
    const ThemeCard kingdom = MakeThemeCard(strip, "ThemeCardKingdom", 1, Color::Rgba8(150, 90, 200));
    const ThemeCard animal = MakeThemeCard(strip, "ThemeCardAnimal", 2, Color::Rgba8(60, 160, 80));
    themes.PirateButton = RefTo(*pirate.button);
    themes.KingdomButton = RefTo(*kingdom.button);
    themes.AnimalButton = RefTo(*animal.button);
    themes.PirateProgression = RefTo(*pirate.progress);
    themes.KingdomProgression = RefTo(*kingdom.progress);
    themes.AnimalProgression = RefTo(*animal.progress);
    themes.PirateStar = RefTo(*pirate.stars);
    themes.KingdomStar = RefTo(*kingdom.stars);
    themes.AnimalStar = RefTo(*animal.stars);
    // Added once the strip has its three cards as children. The GetComponent result can be
    // dereferenced below because the window was given its RectTransform above.
    auto& carousel = strip.AddComponent<CarouselView>();
    carousel.view_window = RefTo(*window.GetComponent<engine::RectTransform>());
    Object& dots = panel.CreateChild("Pagination");
    dots.AddComponent<engine::RectTransform>().Place(kBottom, { 0, 40 }, { 24, 24 });
    carousel.paginationContainer = RefTo(*dots.GetComponent<engine::RectTransform>());
    carousel.paginationTemplate = [](Object& parent) -> Object& {
        // The child count gives the place: dots land at x = 12, 60 and 108. The 12 is half a dot's
        // width, and the step of 48 leaves 24 between dots.
        const float x = 48 * static_cast<float>(parent.ChildCount()) + 12;
        engine::Image& dot =
            MakePanel(parent, "Dot", { 0, 0.5f }, { x, 0 }, { 24, 24 }, Color { 1, 1, 1, 0.6f });
        // The gold child is as large as the pale dot and covers it, so switching this child marks
        // or unmarks the page.
        MakePanel(dot.GetObject(), "Current", kCentre, {}, { 24, 24 }, Colors::kGold);
        return dot.GetObject();
    };
    Ref<CarouselView> carouselRef = RefTo(carousel);
    for (int step : { -1, 1 })
    {
        const engine::Sprite& arrow = step < 0 ? PanelPictures::ArrowLeft() : PanelPictures::ArrowRight();
        OnClick(IconButton(panel, step < 0 ? "PreviousTheme" : "NextTheme", arrow, kCentre,
                           { 330.0f * static_cast<float>(step), 0 }, 90, Colors::kSea),
                carouselRef, [step](CarouselView& c) {
                    // The arrows do not wrap round: with three cards, the right arrow at index 2
                    // gives 3 and the left arrow at index 0 gives -1, and both are ignored. The
                    // size is cast to int so that signed numbers are compared. While
                    // IsInteractable is false, taps do nothing.
                    const int target = c.current_index + step;
                    if (c.IsInteractable && target >= 0 && target < static_cast<int>(c.images.size()))
                    {
                        c.GoToIndexSmooth(target);
                    }
                });
    }

    Object& camera =
        MakePanel(panel, "CameraNotice", kBottom, { 0, 84 }, { 900, 40 }, Color { 1, 1, 1, 0.8f })
            .GetObject();
    Text(camera, "CameraNoticeText", kCentre, {}, { 880, 40 }, 22, Colors::kSoft);
    controller.CameraNotice = camera.SelfRef();

    Object& info = Dialog(panel, "InformationPanel", { 900, 560 });
    themes.InformationPanel = info.Parent()->SelfRef();
    themes.ThemeSelection_ThemeInformationPanel_TitleText =
        RefTo(Text(info, "ThemeSelection_ThemeInformationPanel_TitleText", kTop, { 0, -56 }, { 840, 64 }, 46,
                   Colors::kInk, true));
    themes.ThemeSelection_ThemeInformationPanel_PlainText = RefTo(
        Text(info, "ThemeSelection_ThemeInformationPanel_PlainText", kTop, { 0, -140 }, { 820, 90 }, 28));
    // The dialog starts with theme 0's pictures. `themes` also holds the icon lists of the three
    // themes, so it can exchange the sprites through these Refs. Entries 0 to 2 are read, so the
    // list needs at least three icons.
    Ref<engine::Image>* images[] = { &themes.ImageOne, &themes.ImageTwo, &themes.ImageThree };
    for (int i = 0; i < 3; ++i)
    {
        *images[i] = RefTo(Picture(info, "ThemeImage" + std::to_string(i),
                                   PanelPictures::ThemeIcons(0)[static_cast<size_t>(i)], kCentre,
                                   { -260.0f + 260 * static_cast<float>(i), -40 }, { 200, 200 }));
    }
    engine::Button& next = Button(info, "ContinueButton", "ThemeInfoContinue", kBottom, { 160, 66 },
                                  { 300, 92 }, Colors::kPlay, 36);
    // No action is wired to this button here; the behaviour just gets the Ref.
    themes.ContinueButton = RefTo(next);
    engine::Button& close =
        Button(info, "CloseButton", "ThemeInfoClose", kBottom, { -160, 66 }, { 300, 92 }, Colors::kSoft);
    // Closing takes two callbacks: this one hides the dialog, the next sets IsInteractable again.
    // Without the second, a carousel that had been switched off would go on ignoring its arrows.
    ShowOnClick(close, themes.InformationPanel, false);
    OnClick(close, carouselRef, [](CarouselView& c) { c.IsInteractable = true; });
}

// Builds the QR page, the loading veil and the connection trouble dialog. They are children of the
// root like the main screens, not of one screen, so they can be shown whichever screen is active.
void BuildOverlays(Menu& menu)
{
    MainMenuBehaviour& controller = *menu.controller;
    Object& qr = Screen(*menu.root, "ScanQRPanel", Colors::kSand);
    controller.ScanQRPanel = qr.SelfRef();
    Text(qr, "ScanQRText", kCentre, {}, { 900, 120 }, 34);
    Ref<MainMenuBehaviour> menuRef = RefTo(controller);
    OnClick(BackButton(qr, "BackButton"), menuRef, &MainMenuBehaviour::ReturnToPreviousPanel);

    Object& loading = Screen(*menu.root, "LoadScreen", Colors::kDim);
    controller.LoadingPanel = loading.SelfRef();
    engine::Image& spinner =
        Picture(loading, "Spinner", PanelPictures::Spinner(), kCentre, { 0, 40 }, { 140, 140 });
    auto& spin = loading.AddComponent<LoadPanelBehaviour>();
    // Just the spinner picture is given as the rotating part, so the text beneath it is left out
    // of the turning.
    spin.RotatingPart = spinner.GetObject().SelfRef();
    Text(loading, "LoadingText", kCentre, { 0, -90 }, { 600, 60 }, 36, Color::White(), true);
    // The veil fills the screen, so it is switched off here, after its parts and its behaviour are
    // in place.
    loading.SetActive(false);

    Object& trouble = Dialog(*menu.root, "BigInfoPanel", { 760, 400 });
    controller.BigInformationPanel = trouble.Parent()->SelfRef();
    Text(trouble, "BigInfoTitle", kTop, { 0, -64 }, { 700, 60 }, 40, Colors::kInk, true);
    Text(trouble, "BigInfoText", kCentre, { 0, 20 }, { 680, 120 }, 28);
    // Closing goes through the controller and not through ShowOnClick, so what becomes of the
    // panel is settled in ShowConnectionTrouble.
    OnClick(Button(trouble, "CloseButton", "BigInfoClose", kBottom, { 0, 66 }, { 300, 88 }, Colors::kSea),
            menuRef, [](MainMenuBehaviour& m) { m.ShowConnectionTrouble(true); });
}

// The grown-ups' question before the door signs out: the classic menu's gate, written in the panel
// menu's own language. Its labels are set by the gate, so the table leaves them alone.
void BuildParentalGate(Menu& menu)
{
    Object& card = Dialog(*menu.root, "ParentalGate", { 800, 480 });
    Object& overlay = *card.Parent();
    // The gate sits on the overlay and has that same object as its panel, so switching the panel
    // off switches off the gate's own object too.
    ParentalGate& gate = overlay.AddComponent<ParentalGate>();
    gate._gate_panel = overlay.SelfRef();
    // A function and not a stored value: the language is looked up at each call, so a change made
    // after the scene was built is picked up.
    gate.languageOf = [] { return LanguageSelector::Instance().InterfaceLanguageType(); };
    gate._gate_title =
        RefTo(Text(card, "GateTitleEmptyAtLaunch", kTop, { 0, -56 }, { 720, 60 }, 36, Colors::kInk, true));
    gate._gate_question = RefTo(Text(card, "GateQuestionEmptyAtLaunch", kTop, { 0, -140 }, { 720, 90 }, 34));
    Ref<ParentalGate> self = RefTo(gate);
    // The choices stand at -270, -90 and so on; the step of 180 leaves 20 between buttons 160
    // wide.
    for (int i = 0; i < ParentalGate::kChoiceCount; ++i)
    {
        engine::Button& choice =
            Button(card, "Choice" + std::to_string(i), "Choice" + std::to_string(i) + "EmptyAtLaunch",
                   kBottom, { -270 + 180 * static_cast<float>(i), 100 }, { 160, 130 }, Colors::kSea, 52);
        // The gate keeps the labels, not the buttons, since it writes their texts itself. The
        // label's index and the number given to Answer must be the same, or a tap would answer for
        // another choice's text.
        gate._gate_choices[static_cast<size_t>(i)] = RefTo(ButtonLabel(choice));
        OnClick(choice, self, [i](ParentalGate& g) { g.Answer(i); });
    }
    OnClick(IconButton(card, "CloseButton", MenuPictures::Close(Colors::kText), kTopRight, { -50, -50 }, 76,
                       Colors::kWarm),
            self, &ParentalGate::Close);
}

} // namespace

// Later steps read what earlier ones left in `menu`, so the calls cannot be freely reordered:
// BuildLoginPanel needs the controller, the flows and loginScreen, and BuildInternalLogin needs
// the login behaviour as well.
void BuildPanelMenuScene(engine::Scene& scene)
{
    Object& canvas = MakeCanvas(scene, "Canvas");
    Menu menu;
    // Panels are direct children of the controller's object, or of its "LoginScreen" child.
    menu.root = &canvas.CreateChild("PanelMenu");
    menu.root->AddComponent<engine::RectTransform>().Stretch();
    MakeBackground(*menu.root, "Background", Colors::kSky);
    // The controller and the flows are added before the screens, because the Build functions make
    // Refs to them.
    menu.controller = &menu.root->AddComponent<MainMenuBehaviour>();
    menu.flows = &menu.root->AddComponent<PanelAccountFlows>();
    menu.flows->mainPanel = RefTo(*menu.controller);

    BuildSplash(menu);
    // The common parent of LoginPanel, InternalLoginScreen and CreateAccount. It is stretched so
    // that the screens inside it have the full area to fill.
    menu.loginScreen = &menu.root->CreateChild("LoginScreen");
    menu.loginScreen->AddComponent<engine::RectTransform>().Stretch();
    BuildLoginPanel(menu);
    // This link cannot be set beside mainPanel above, as the login behaviour does not exist until
    // BuildLoginPanel has returned.
    menu.flows->login = RefTo(*menu.login);
    BuildInternalLogin(menu);
    BuildCreateAccount(menu);
    BuildProfilSelection(menu);
    BuildProfilCreation(menu);
    BuildProfilReview(menu);
    BuildThemeSelection(menu);
    BuildOverlays(menu);
    BuildParentalGate(menu);
}

// Hands the builder over as a function without calling it here. The lesson maps are registered
// along with it, as the theme behaviour is given the names of map scenes.
void RegisterPanelScenes(engine::SceneLoader& scenes)
{
    scenes.Register(std::string(PanelSceneNames::kMenu), BuildPanelMenuScene);
    RegisterLessonMapScenes(scenes);
}
