#include "scenes/LoginScene.h"

#include "account/MenuCtrl.h"
#include "account/UIManager.h"
#include "core/LessonCatalogue.h"
#include "core/LoginCS.h"
#include "localisation/ForgotPassManager.h"
#include "localisation/LangFlagBtnCtrl.h"
#include "localisation/LangaugeSelectManager.h"
#include "localisation/LaodingCtrl.h"
#include "localisation/LoginManager.h"
#include "localisation/LoginMenuManager.h"
#include "localisation/SignUpManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "scenes/UiBuild.h"

#include <string>

namespace {

using engine::ContentType;
using engine::Object;
using engine::Ref;
using engine::TextAnchor;
using sceneui::Box;
namespace palette = sceneui::palette;

constexpr engine::Vector2 kReferenceResolution { 1280, 720 };
constexpr engine::Vector2 kTop { 0.5f, 1 };
constexpr engine::Vector2 kBottom { 0.5f, 0 };
constexpr float kRowWidth = 440;

template <class T> Ref<T> RefTo(T& component)
{
    return component.template SelfRef<T>();
}

// A panel over everything below it: a full-screen backdrop (opaque, or dimmed for a message box)
// and a centred card that holds the panel's controls.
struct Panel
{
    Object* root { nullptr };
    Object* card { nullptr };
};

Panel AddPanel(Object& parent, const std::string& name, engine::Color backdrop, engine::Vector2 cardSize)
{
    Panel panel;
    engine::Image& fill = sceneui::AddFill(parent, name, backdrop);
    panel.root = &fill.GetObject();
    panel.card =
        &sceneui::AddImage(*panel.root, "Card", { { 0.5f, 0.5f }, {}, cardSize }, palette::kCard).GetObject();
    return panel;
}

engine::Button& AddCloseButton(Object& card)
{
    engine::Image& image = sceneui::AddImage(card, "CloseButton", { { 1, 1 }, { -32, -32 }, { 40, 40 } },
                                             engine::Color::White());
    image.SetSprite(sceneui::CloseSprite());
    return image.GetObject().AddComponent<engine::Button>();
}

engine::Label& AddNotice(Object& card, float y)
{
    engine::Label& notice = sceneui::AddText(card, "Notice", { kTop, { 0, y }, { kRowWidth + 40, 44 } }, 18,
                                             TextAnchor::MiddleCenter, palette::kAlert);
    notice.SetText("");
    return notice;
}

// The pieces that the controllers and binders are wired to once everything exists.
struct Layout
{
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
    Object& card =
        sceneui::AddImage(canvas, "LoginPanel", { { 0.5f, 0.5f }, {}, { 520, 640 } }, palette::kCard)
            .GetObject();
    LoginManager& texts = *layout.loginTexts;
    LoginMenuManager& menuTexts = *layout.menuTexts;
    MenuCtrl& menu = *layout.menu;

    engine::Label& title = sceneui::AddText(card, "Title", { kTop, { 0, -52 }, { kRowWidth, 60 } }, 40);
    title.SetFontStyle(engine::FontStyle::Bold);
    texts._title = RefTo(title);

    sceneui::FieldParts email = sceneui::AddInputField(
        card, "EmailInput", { kTop, { 0, -130 }, { kRowWidth, 56 } }, ContentType::Standard);
    menu.LoginEmailInput = RefTo(*email.field);
    texts._email_placeholder = RefTo(*email.placeholder);
    sceneui::FieldParts pass = sceneui::AddInputField(
        card, "PassInput", { kTop, { 0, -200 }, { kRowWidth, 56 } }, ContentType::Password);
    menu.LoginPassIput = RefTo(*pass.field);
    texts._pass_placeholder = RefTo(*pass.placeholder);

    sceneui::ButtonParts forgot =
        sceneui::AddButton(card, "ForgotButton", { kTop, { 110, -252 }, { 220, 34 } }, engine::Color::Clear(),
                           palette::kLink, 18);
    forgot.label->SetAlignment(TextAnchor::MiddleRight);
    menuTexts._forget_password = RefTo(*forgot.label);
    sceneui::OnClick(*forgot.button, RefTo(menu), [](MenuCtrl& m) {
        if (Object* panel = m.m_ForgetPassObj.Get())
        {
            panel->SetActive(true);
        }
    });

    sceneui::ButtonParts signIn =
        sceneui::AddButton(card, "LoginButton", { kTop, { 0, -312 }, { kRowWidth, 62 } }, palette::kPrimary,
                           engine::Color::White(), 26);
    signIn.label->SetFontStyle(engine::FontStyle::Bold);
    // The same id on both binders: one label serves them.
    texts._Login = RefTo(*signIn.label);
    menuTexts._Login = RefTo(*signIn.label);
    sceneui::OnClick(*signIn.button, RefTo(menu), [](MenuCtrl& m) { m.LoginBtn(); });

    sceneui::ButtonParts apple =
        sceneui::AddButton(card, "AppleButton", { kTop, { 0, -390 }, { kRowWidth, 56 } },
                           engine::Color::Black(), engine::Color::White(), 22);
    menuTexts._apple_login = RefTo(*apple.label);
    sceneui::OnClick(*apple.button, RefTo(menu), [](MenuCtrl& m) { m.LoginApple(); });

    // Laid out for their labels but never shown: no sign-in exists behind them.
    for (const auto& [name, login] : { std::pair { "FacebookButton", &MenuCtrl::LoginFacebook },
                                       std::pair { "GoogleButton", &MenuCtrl::LoginGoogle } })
    {
        sceneui::ButtonParts social = sceneui::AddButton(card, name, { kTop, { 0, -390 }, { kRowWidth, 56 } },
                                                         palette::kSecondary, palette::kInk, 22);
        social.button->GetObject().SetActive(false);
        const bool facebook = login == &MenuCtrl::LoginFacebook;
        (facebook ? texts._facebook_login : texts._google_login) = RefTo(*social.label);
        (facebook ? menuTexts._facebook_login : menuTexts._google_login) = RefTo(*social.label);
        sceneui::OnClick(*social.button, RefTo(menu), [login](MenuCtrl& m) { (m.*login)(); });
    }

    sceneui::ButtonParts create =
        sceneui::AddButton(card, "CreateAccountButton", { kTop, { 0, -462 }, { kRowWidth, 56 } },
                           palette::kSecondary, palette::kLink, 22);
    menuTexts._CreateAccount = RefTo(*create.label);
    sceneui::OnClick(*create.button, RefTo(menu), [](MenuCtrl& m) {
        if (Object* panel = m.m_SignUpObj.Get())
        {
            panel->SetActive(true);
        }
    });

    sceneui::ButtonParts skip =
        sceneui::AddButton(card, "SkipButton", { kBottom, { 0, 48 }, { kRowWidth, 44 } },
                           engine::Color::Clear(), palette::kMutedInk, 20);
    menuTexts._skip_login_step = RefTo(*skip.label);
    sceneui::OnClick(*skip.button, RefTo(*layout.skip), [](LoginCS& s) { s.SkipLogin(); });

    engine::Image& flag = sceneui::AddImage(canvas, "FlagButton", { { 1, 1 }, { -64, -48 }, { 72, 48 } },
                                            engine::Color::White());
    menuTexts._lang_icon = RefTo(flag);
    menuTexts._English_flag = sceneui::FlagSprite(LanguageType::English);
    menuTexts._Espanol_flag = sceneui::FlagSprite(LanguageType::Espanol);
    menuTexts._French_flag = sceneui::FlagSprite(LanguageType::French);
    return flag.GetObject().AddComponent<engine::Button>();
}

void BuildSignUpPanel(Object& canvas, Layout& layout)
{
    const Panel panel = AddPanel(canvas, "SignUpPanel", palette::kBackground, { 560, 680 });
    MenuCtrl& menu = *layout.menu;
    SignUpManager& texts = *layout.signUpTexts;
    menu.m_SignUpObj = panel.root->SelfRef();

    engine::Label& title =
        sceneui::AddText(*panel.card, "Title", { kTop, { 0, -48 }, { kRowWidth, 56 } }, 34);
    title.SetFontStyle(engine::FontStyle::Bold);
    texts._signup_title = RefTo(title);

    struct Row
    {
        const char* name;
        Ref<engine::Label>* caption;
        Ref<engine::InputField>* field;
        ContentType type;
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
    float y = -100;
    for (const Row& row : rows)
    {
        engine::Label& caption =
            sceneui::AddText(*panel.card, std::string(row.name) + "Caption",
                             { kTop, { 0, y }, { kRowWidth, 28 } }, 18, TextAnchor::MiddleLeft);
        *row.caption = RefTo(caption);
        sceneui::FieldParts field =
            sceneui::AddInputField(*panel.card, std::string(row.name) + "Input",
                                   { kTop, { 0, y - 36 }, { kRowWidth, 50 } }, row.type);
        field.placeholder->SetText("");
        *row.field = RefTo(*field.field);
        if (row.check != nullptr)
        {
            // Checked when the user leaves the field or presses Return.
            Ref<MenuCtrl> target = RefTo(menu);
            auto check = row.check;
            field.field->OnEndEdit()
                .Add([target, check](const std::string&) {
                    if (MenuCtrl* m = target.Get())
                    {
                        (m->*check)();
                    }
                })
                .Keep();
        }
        y -= 88;
    }

    menu.NotifySignUpMsgText = RefTo(AddNotice(*panel.card, y + 8));
    sceneui::ButtonParts create =
        sceneui::AddButton(*panel.card, "CreateButton", { kTop, { 0, y - 52 }, { kRowWidth, 60 } },
                           palette::kPrimary, engine::Color::White(), 24);
    create.label->SetFontStyle(engine::FontStyle::Bold);
    texts._signup_createbtn = RefTo(*create.label);
    sceneui::OnClick(*create.button, RefTo(menu), [](MenuCtrl& m) { m.OnClickSignUpBtn(); });
    sceneui::OnClick(AddCloseButton(*panel.card), RefTo(*layout.requests),
                     [](UIManager& u) { u.BackSignUp(); });
    panel.root->SetActive(false);
}

void BuildForgetPassPanel(Object& canvas, Layout& layout)
{
    const Panel panel = AddPanel(canvas, "ForgetPassPanel", palette::kBackground, { 520, 420 });
    MenuCtrl& menu = *layout.menu;
    ForgotPassManager& texts = *layout.forgotTexts;
    menu.m_ForgetPassObj = panel.root->SelfRef();

    engine::Label& title =
        sceneui::AddText(*panel.card, "Title", { kTop, { 0, -50 }, { kRowWidth, 56 } }, 32);
    title.SetFontStyle(engine::FontStyle::Bold);
    texts._forget_title = RefTo(title);
    texts._forget_content =
        RefTo(sceneui::AddText(*panel.card, "Content", { kTop, { 0, -122 }, { kRowWidth, 80 } }, 20));

    sceneui::FieldParts email = sceneui::AddInputField(
        *panel.card, "EmailInput", { kTop, { 0, -200 }, { kRowWidth, 56 } }, ContentType::Standard);
    menu.ForgetPassEmail = RefTo(*email.field);
    texts._forget_input_placeholder = RefTo(*email.placeholder);
    menu.NotifyForgetpassMsgText = RefTo(AddNotice(*panel.card, -256));

    sceneui::ButtonParts confirm =
        sceneui::AddButton(*panel.card, "ConfirmButton", { kTop, { 0, -322 }, { kRowWidth, 60 } },
                           palette::kPrimary, engine::Color::White(), 24);
    texts._forget_confirm_btn = RefTo(*confirm.label);
    sceneui::OnClick(*confirm.button, RefTo(menu), [](MenuCtrl& m) { m.OnClickGetNewPassword(); });
    sceneui::OnClick(AddCloseButton(*panel.card), RefTo(menu), [](MenuCtrl& m) { m.DisableForgetPass(); });

    panel.root->SetActive(false);
}

void BuildMessageBoxes(Object& canvas, Layout& layout)
{
    MenuCtrl& menu = *layout.menu;

    // The error box: a click anywhere closes it and empties the notice 2 s later.
    const Panel error = AddPanel(canvas, "LoginErrorMsg", palette::kDim, { 480, 240 });
    menu.LoginErrorMsg = error.root->SelfRef();
    engine::Label& errorTitle = sceneui::AddText(*error.card, "Title", { kTop, { 0, -46 }, { 420, 50 } }, 30,
                                                 TextAnchor::MiddleCenter, palette::kAlert);
    errorTitle.SetFontStyle(engine::FontStyle::Bold);
    layout.loginTexts->_error_title = RefTo(errorTitle);
    engine::Label& notice =
        sceneui::AddText(*error.card, "Notice", { { 0.5f, 0.5f }, { 0, -24 }, { 420, 120 } }, 22);
    notice.SetText("");
    menu.NotifyLoginMsgText = RefTo(notice);
    engine::Button& dismiss = error.root->AddComponent<engine::Button>();
    sceneui::OnClick(dismiss, RefTo(menu), [](MenuCtrl& m) {
        if (Object* box = m.LoginErrorMsg.Get())
        {
            box->SetActive(false);
        }
        m.CheckLoginNotifyStatus();
    });

    const Panel created = AddPanel(canvas, "AccountCreatedMsg", palette::kDim, { 480, 300 });
    menu.createAccountMsg = created.root->SelfRef();
    SignUpManager& texts = *layout.signUpTexts;
    engine::Label& createdTitle =
        sceneui::AddText(*created.card, "Title", { kTop, { 0, -46 }, { 420, 50 } }, 30);
    createdTitle.SetFontStyle(engine::FontStyle::Bold);
    texts._congrat_title = RefTo(createdTitle);
    texts._congrat_description =
        RefTo(sceneui::AddText(*created.card, "Description", { { 0.5f, 0.5f }, { 0, 10 }, { 420, 90 } }, 22));
    sceneui::ButtonParts next =
        sceneui::AddButton(*created.card, "ContinueButton", { kBottom, { 0, 50 }, { 300, 56 } },
                           palette::kPrimary, engine::Color::White(), 22);
    texts._congrat_continue_btn = RefTo(*next.label);
    // Back to the sign-in form: the new account signs in there.
    sceneui::OnClick(*next.button, RefTo(*layout.requests), [](UIManager& u) {
        if (MenuCtrl* m = u.m_MenuCtrl.Get())
        {
            if (Object* box = m->createAccountMsg.Get())
            {
                box->SetActive(false);
            }
        }
        u.BackSignUp();
    });
}

Panel BuildLanguageScreen(Object& canvas, Layout& layout)
{
    const Panel panel = AddPanel(canvas, "LanguageScreen", palette::kBackground, { 1040, 600 });
    layout.menu->m_LangSelect = panel.root->SelfRef();
    LangaugeSelectManager& screen = *layout.languageScreen;

    engine::Image& flag =
        sceneui::AddImage(*panel.card, "Flag", { kTop, { 0, -52 }, { 60, 40 } }, engine::Color::White());
    LangFlagBtnCtrl& flagTexts = *layout.languageFlag;
    flagTexts._lang_icon = RefTo(flag);
    flagTexts.EnFlag = sceneui::FlagSprite(LanguageType::English);
    flagTexts.SpFlag = sceneui::FlagSprite(LanguageType::Espanol);
    flagTexts.FrFlag = sceneui::FlagSprite(LanguageType::French);

    engine::Label& title = sceneui::AddText(*panel.card, "Title", { kTop, { 0, -118 }, { 900, 64 } }, 42);
    title.SetFontStyle(engine::FontStyle::Bold);
    screen._lang_title = RefTo(title);
    screen._lang_description =
        RefTo(sceneui::AddText(*panel.card, "Description", { kTop, { 0, -190 }, { 900, 64 } }, 22,
                               TextAnchor::MiddleCenter, palette::kMutedInk));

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
    float x = -300;
    for (const Choice& choice : choices)
    {
        Object& object =
            sceneui::AddChild(*panel.card, choice.name, { { 0.5f, 0.5f }, { x, -20 }, { 260, 120 } });
        object.AddComponent<engine::Image>(palette::kFieldFill);
        engine::Button& button = object.AddComponent<engine::Button>();
        // The selection mark must be the button's first child.
        sceneui::AddImage(object, "Mark", { kBottom, { 0, 8 }, { 220, 8 } },
                          LangaugeSelectManager::kMarkColor.WithAlpha(0));
        sceneui::AddImage(object, "Flag", { kTop, { 0, -34 }, { 48, 32 } }, engine::Color::White())
            .SetSprite(sceneui::FlagSprite(choice.language));
        *choice.label = RefTo(sceneui::AddText(object, "Label", { kBottom, { 0, 40 }, { 240, 40 } }, 24));
        *choice.button = RefTo(button);
        sceneui::OnClick(button, RefTo(screen),
                         [click = choice.click](LangaugeSelectManager& s) { (s.*click)(); });
        x += 300;
    }

    sceneui::ButtonParts next =
        sceneui::AddButton(*panel.card, "ContinueButton", { kBottom, { 0, 70 }, { 320, 64 } },
                           palette::kPrimary, engine::Color::White(), 26);
    screen._lang_continuebtn = RefTo(*next.label);
    sceneui::OnClick(*next.button, panel.root->SelfRef(), [](Object& s) { s.SetActive(false); });
    return panel;
}

void BuildLoadingPanel(Object& canvas, Layout& layout)
{
    engine::Image& dim = sceneui::AddFill(canvas, "LoadingPanel", palette::kDim);
    layout.requests->loadingPanel = dim.GetObject().SelfRef();
    engine::Label& label = sceneui::AddText(dim.GetObject(), "Label", { { 0.5f, 0.5f }, {}, { 600, 80 } }, 40,
                                            TextAnchor::MiddleCenter, engine::Color::White());
    label.GetObject().AddComponent<LaodingCtrl>();
    dim.GetObject().SetActive(false);
}

} // namespace

void BuildLoginScene(engine::Scene& scene)
{
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();

    Layout layout;
    layout.skip = &scene.CreateObject("LoginCS").AddComponent<LoginCS>();

    Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().SetScaleWithScreenSize(kReferenceResolution, 0.5f);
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
    layout.menu->uiManager = RefTo(*layout.requests);

    // Children draw in order: each panel covers those before it.
    sceneui::AddFill(canvas, "Background", palette::kBackground);
    engine::Button& flagButton = BuildSignInForm(canvas, layout);
    BuildSignUpPanel(canvas, layout);
    BuildForgetPassPanel(canvas, layout);
    BuildMessageBoxes(canvas, layout);
    const Panel languageScreen = BuildLanguageScreen(canvas, layout);
    sceneui::OnClick(flagButton, languageScreen.root->SelfRef(),
                     [](Object& screen) { screen.SetActive(true); });
    BuildLoadingPanel(canvas, layout);
}

void RegisterLoginScene(engine::SceneLoader& scenes)
{
    scenes.Register(std::string(SceneNames::kLogin), BuildLoginScene);
}
