/*
 * Drives the language binders in a simulated world: choosing a language sets GB::G_Lang, refills
 * the binders through a broadcast and then stores the name in the preferences. BinderFixture loads
 * a scene built by LanguageScreen, holding the chooser, a flag button, the login menu and the
 * forgotten-password panel, and tests press or call into those. Expected texts come from the same
 * resources by id, so a test compares bindings and not wording. Labels start with a placeholder
 * text, which tells an untouched label from a filled one. Further down, a table of cases checks
 * binders field by field against their text ids.
 */
#include "classic_menu/WarningManager.h"
#include "core/GB.h"
#include "localisation/ForgotPassManager.h"
#include "localisation/LangFlagBtnCtrl.h"
#include "localisation/LangaugeSelectManager.h"
#include "localisation/LaodingCtrl.h"
#include "localisation/LoginMenuManager.h"
#include "localisation/ThemeMessagesManager.h"
#include "localisation/WarningMsg.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The texture's name is what tells one flag from another here; the picture is a single opaque
// white pixel, so 1 x 1 x 4 channels makes the four bytes.
engine::Sprite Flag(const char* name)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = texture->height = 1;
    texture->pixels = { 255, 255, 255, 255 };
    return engine::Sprite::Whole(texture);
}

// Gives an empty name for an image with no texture, so a comparison fails with a readable value
// instead of a null access.
std::string FlagName(const engine::Ref<engine::Image>& image)
{
    return image->GetSprite().texture ? image->GetSprite().texture->name : "";
}

// The label sits on its own child object and starts as "layout text"; tests look for that string
// to prove a binder has not written yet. The returned Ref is what the binder's field stores.
engine::Ref<engine::Label> AddLabel(engine::Object& parent, const std::string& name)
{
    return parent.CreateChild(name).AddComponent<engine::Label>("layout text").SelfRef<engine::Label>();
}

// The raw pointers and marks refer to components the scene holds, and Build fills them when the
// scene loads. They are of use only while that scene is loaded; a test that moves on to another
// scene finds its component through the runtime.
struct LanguageScreen
{
    LangaugeSelectManager* screen { nullptr };
    LangFlagBtnCtrl* flag { nullptr };
    LoginMenuManager* menu { nullptr };
    ForgotPassManager* forgot { nullptr };
    std::vector<engine::Ref<engine::Image>> marks;

    // The references are set inside the build function, ahead of the scene-start fill that writes
    // the first texts, so these binders do not start with a missing label.
    void Build(engine::Scene& scene)
    {
        engine::Object& root = scene.CreateObject("LanguageScreen");
        screen = &root.AddComponent<LangaugeSelectManager>();
        // The list order fixes the indexes the tests use: marks[0] is English, marks[1] Espanol
        // and marks[2] French.
        for (auto* button : { &screen->_EnglishBtn, &screen->_EspanolBtn, &screen->_FrenchBtn })
        {
            engine::Object& object = root.CreateChild("button");
            *button = object.AddComponent<engine::Button>().SelfRef<engine::Button>();
            auto& mark = object.CreateChild("mark").AddComponent<engine::Image>();
            // A half-transparent blue, unlike the mark colours the tests expect, so a mark that
            // shows the right colour must have been painted by the screen.
            mark.SetColor(engine::Color { 0, 0, 1, 0.5f });
            marks.push_back(mark.SelfRef<engine::Image>());
        }
        screen->_lang_title = AddLabel(root, "title");
        screen->_lang_description = AddLabel(root, "description");
        screen->_lang_continuebtn = AddLabel(root, "continue");
        screen->_lang_English = AddLabel(root, "en");
        screen->_lang_Espanol = AddLabel(root, "es");
        screen->_lang_French = AddLabel(root, "fr");

        engine::Object& flagObject = scene.CreateObject("Flag");
        flag = &flagObject.AddComponent<LangFlagBtnCtrl>();
        flag->EnFlag = Flag("en");
        flag->SpFlag = Flag("es");
        flag->FrFlag = Flag("fr");
        flag->_lang_icon = flagObject.AddComponent<engine::Image>().SelfRef<engine::Image>();

        engine::Object& menuObject = scene.CreateObject("LoginMenu");
        menu = &menuObject.AddComponent<LoginMenuManager>();
        for (auto* label :
             { &menu->_CreateAccount, &menu->_Login, &menu->_facebook_login, &menu->_google_login,
               &menu->_apple_login, &menu->_forget_password, &menu->_skip_login_step })
        {
            *label = AddLabel(menuObject, "label");
        }
        menu->_lang_icon = menuObject.AddComponent<engine::Image>().SelfRef<engine::Image>();
        menu->_English_flag = Flag("menu-en");
        menu->_Espanol_flag = Flag("menu-es");
        menu->_French_flag = Flag("menu-fr");

        engine::Object& forgotObject = scene.CreateObject("Forgot");
        forgot = &forgotObject.AddComponent<ForgotPassManager>();
        forgot->_forget_title = AddLabel(forgotObject, "t");
        forgot->_forget_content = AddLabel(forgotObject, "c");
        forgot->_forget_input_placeholder = AddLabel(forgotObject, "p");
        forgot->_forget_confirm_btn = AddLabel(forgotObject, "b");
    }
};

struct BinderFixture : ::testing::Test
{
    std::unique_ptr<engine::testing::TestWorld> world;
    LanguageScreen ui;

    void StartWith(const std::string& contentPath)
    {
        // The reset comes before the world and the scene load, because binders fill their labels
        // at scene start in whatever language is then current. After it that language is English.
        GB::ResetForNewRun();
        engine::testing::TestWorldOptions options;
        options.contentPath = contentPath;
        world = std::make_unique<engine::testing::TestWorld>(options);
        world->Scenes().Register("Lang", [this](engine::Scene& scene) { ui.Build(scene); });
        world->Load("Lang");
    }
    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }
    std::string Text(const char* id, LanguageType language)
    {
        LanguageType current = GB::G_Lang;
        // The lookup follows the global language, so it is switched for one call and put back. The
        // restore runs only if the lookup returns; ask for ids the resource holds.
        GB::G_Lang = language;
        std::string text = GB::GetContentFromId(id);
        GB::G_Lang = current;
        return text;
    }
    engine::PreferenceStore& Prefs() { return *world->GetRuntime().GetFacility<engine::PreferenceStore>(); }
};

const std::string kShippedTexts = std::string(SG_SOURCE_DIR) + "/content/resources";

TEST_F(BinderFixture, ChoosingEspanolRefillsEveryLiveBinderMovesTheMarkAndStoresTheName)
{
    StartWith(kShippedTexts);
    EXPECT_EQ(ui.screen->_lang_title->Text(), Text("lang_title", LanguageType::English))
        << "filled at scene start";
    EXPECT_EQ(ui.marks[0]->GetColor(), LangaugeSelectManager::kMarkColor);
    EXPECT_EQ(FlagName(ui.flag->_lang_icon), "en");

    ui.screen->OnClick_Espanol();

    EXPECT_EQ(GB::G_Lang, LanguageType::Espanol);
    EXPECT_EQ(ui.screen->_lang_title->Text(), Text("lang_title", LanguageType::Espanol));
    EXPECT_EQ(ui.screen->_lang_French->Text(), Text("lang_French", LanguageType::Espanol));
    EXPECT_EQ(ui.menu->_skip_login_step->Text(), Text("skip_login_step", LanguageType::Espanol));
    EXPECT_EQ(ui.forgot->_forget_confirm_btn->Text(), Text("forget_confirm_btn", LanguageType::Espanol));
    EXPECT_NE(Text("lang_title", LanguageType::Espanol), Text("lang_title", LanguageType::English));

    // The chosen mark is opaque and the others keep the same red at alpha 0, so they are hidden,
    // not recoloured. As bytes the red is 243, 55, 76: for example 0.9529412 x 255 = 243 and
    // 0.21568628 x 255 = 55.
    const engine::Color red { 0.9529412f, 0.21568628f, 0.29803923f, 1.0f };
    EXPECT_EQ(ui.marks[0]->GetColor(), red.WithAlpha(0));
    EXPECT_EQ(ui.marks[1]->GetColor(), red);
    EXPECT_EQ(ui.marks[2]->GetColor(), red.WithAlpha(0));
    EXPECT_EQ(red.R8(), 243);
    EXPECT_EQ(red.G8(), 55);
    EXPECT_EQ(red.B8(), 76);
    EXPECT_EQ(FlagName(ui.flag->_lang_icon), "es");
    EXPECT_EQ(FlagName(ui.menu->_lang_icon), "menu-es");
    EXPECT_EQ(Prefs().GetText("Language", ""), "Espanol");
    EXPECT_TRUE(world->Log().Contains(engine::Severity::Info, "Espanol"));
}

TEST_F(BinderFixture, ChoosingTheCurrentLanguageStillRefillsAndStores)
{
    StartWith(kShippedTexts);
    // English is already current, so the changed title can be overwritten only if the click
    // broadcasts without comparing languages first.
    ui.forgot->_forget_title->SetText("changed");
    ui.screen->OnClick_English();
    EXPECT_EQ(ui.forgot->_forget_title->Text(), Text("forget_title", LanguageType::English));
    EXPECT_EQ(Prefs().GetText("Language", ""), "English");
}

TEST_F(BinderFixture, ABinderCreatedAfterAChangeStartsInTheNewLanguage)
{
    StartWith(kShippedTexts);
    ui.screen->OnClick_French();
    world->Scenes().Register("Later", [](engine::Scene& scene) {
        engine::Object& object = scene.CreateObject("Forgot");
        auto& forgot = object.AddComponent<ForgotPassManager>();
        forgot._forget_title = AddLabel(object, "t");
        forgot._forget_content = AddLabel(object, "c");
        forgot._forget_input_placeholder = AddLabel(object, "p");
        forgot._forget_confirm_btn = AddLabel(object, "b");
    });
    // Loading replaces the Lang scene, and the new binder has missed the broadcast; its French
    // text comes from the fill at scene start.
    world->Load("Later");
    auto* forgot = world->GetRuntime().FindFirstObjectOfType<ForgotPassManager>();
    EXPECT_EQ(forgot->_forget_title->Text(), Text("forget_title", LanguageType::French));
}

TEST_F(BinderFixture, SelectingOutsideTheThreeLanguagesLeavesTheMarks)
{
    StartWith(kShippedTexts);
    // 7 is none of the three languages used here. English keeps its full mark and Espanol stays at
    // alpha 0, so the call repaints nothing instead of clearing the selection.
    ui.screen->SelectingBtn(static_cast<LanguageType>(7));
    EXPECT_EQ(ui.marks[0]->GetColor(), LangaugeSelectManager::kMarkColor);
    EXPECT_EQ(ui.marks[1]->GetColor().a, 0);
}

TEST_F(BinderFixture, AFailingRefillStopsTheBroadcastAndTheChoiceIsNotStored)
{
    engine::testing::TempFolder content("texts");
    // The shipped texts are copied and then only French is overwritten, which leaves English good
    // for the start fill and for expected values.
    std::filesystem::copy(kShippedTexts, content.Path(), std::filesystem::copy_options::recursive);
    // A French resource without the forgotten-password texts.
    std::ofstream(content / "Languages/French.json", std::ios::binary)
        << R"({"lang_title":"Langue","lang_description":"d","lang_continuebtn":"c","lang_English":"Anglais",)"
        << R"("lang_Espanol":"Espagnol","lang_French":"Français","CreateAccount":"Créer","Login":"Connexion",)"
        << R"("facebook_login":"f","google_login":"g","apple_login":"a","forget_password":"p","skip_login_step":"s"})";
    StartWith(content.Path().string());
    ASSERT_TRUE(Prefs().SetText("Language", "English"));
    // Created after the scene, this binder joins the broadcast last, behind the one that is going
    // to fail.
    engine::Object& extra = world->GetRuntime().CreateObject("after");
    auto& after = extra.AddComponent<WarningMsg>();
    after._msg_warning_title = AddLabel(extra, "t");
    after._msg_warning_content = AddLabel(extra, "c");

    // The click goes through the button because its event catches and logs what a handler throws;
    // calling OnClick_French() directly would let the exception reach the test.
    ui.screen->_FrenchBtn->OnClick().AddPersistent([this] { ui.screen->OnClick_French(); });
    ui.screen->_FrenchBtn->Press();

    // The order is chooser, flag, menu, forgotten password, then the extra binder. The first three
    // find their ids in the cut-down resource; the fourth throws, so its labels and the later
    // binder keep their old texts and the store step is not reached.
    EXPECT_EQ(ui.screen->_lang_title->Text(), "Langue");
    EXPECT_EQ(FlagName(ui.flag->_lang_icon), "fr");
    EXPECT_EQ(ui.forgot->_forget_title->Text(), Text("forget_title", LanguageType::English))
        << "stopped at its first label";
    EXPECT_EQ(after._msg_warning_title->Text(), "layout text") << "later binders are not reached";
    EXPECT_EQ(Prefs().GetText("Language", ""), "English") << "the choice is not stored";
    EXPECT_TRUE(world->Log().Contains(engine::Severity::Error,
                                      "Exception in a handler of Button.onClick: The text "
                                      "id 'forget_title' is missing from Languages/French"));
}

TEST_F(BinderFixture, ThemeMessagesFillTheirArrayAndAnEmptyArrayIsFine)
{
    StartWith(kShippedTexts);
    engine::Object& object = world->GetRuntime().CreateObject("messages");
    auto& messages = object.AddComponent<ThemeMessagesManager>();
    for (auto* label :
         { &messages._msg_pirate_title, &messages._msg_kingdom_title, &messages._msg_animals_title,
           &messages._msg_pirate_description, &messages._msg_kingdom_description,
           &messages._msg_animals_description, &messages._msg_logout_title, &messages._msg_logout_description,
           &messages._msg_logout_btn, &messages._msg_del_account_title,
           &messages._msg_del_account_description, &messages._msg_del_account_btn })
    {
        *label = AddLabel(object, "label");
    }
    // _msg_continue_btn is still empty in this first call, so the twelve single labels must fill
    // without it. LangSelect is called directly, with no broadcast.
    messages.LangSelect();
    EXPECT_EQ(messages._msg_del_account_btn->Text(), Text("msg_del_account_btn", LanguageType::English));
    messages._msg_continue_btn = { AddLabel(object, "c1"), AddLabel(object, "c2") };
    messages.LangSelect();
    EXPECT_EQ(messages._msg_continue_btn[1]->Text(), Text("msg_continue_btn", LanguageType::English));
}

TEST_F(BinderFixture, TheLoadingLabelCyclesEveryThirdOfASecondAfterAQuietThird)
{
    StartWith(kShippedTexts);
    engine::Object& object = world->GetRuntime().CreateObject("loading");
    auto& label = object.AddComponent<engine::Label>("layout text");
    object.AddComponent<LaodingCtrl>();
    std::string loading = Text("loading", LanguageType::English);
    // Holds each text once per change, not once per frame. With a step every 20 frames the changes
    // fall near frames 20, 40, 60 and 80, giving five entries with the starting text, and the dots
    // wrap from three back to one.
    std::vector<std::string> seen;
    for (int frame = 0; frame < 90; ++frame) // 1.5 s at 60 frames a second
    {
        world->Play(1);
        if (seen.empty() || seen.back() != label.Text())
        {
            seen.push_back(label.Text());
        }
    }
    EXPECT_THAT(seen, ::testing::ElementsAre("layout text", loading + ".", loading + "..", loading + "...",
                                             loading + "."));
    object.SetActive(false);
    object.SetActive(true);
    world->PlaySeconds(1);
    EXPECT_EQ(label.Text(), loading + ".") << "the routine ended with the deactivation";
}

TEST_F(BinderFixture, WarningSceneFillsBothLabelsOrNeitherAndMovesOnAfterTwoAndAHalfSeconds)
{
    StartWith(kShippedTexts);
    WarningManager* full = nullptr;
    WarningManager* half = nullptr;
    world->Scenes().Register("01-Warning", [&](engine::Scene& scene) {
        engine::Object& a = scene.CreateObject("full");
        full = &a.AddComponent<WarningManager>();
        full->_WarningTitle = AddLabel(a, "t");
        full->_WarningDescription = AddLabel(a, "d");
        engine::Object& b = scene.CreateObject("half");
        half = &b.AddComponent<WarningManager>();
        // This one gets no description label, and one missing label is enough to keep its title
        // unfilled as well.
        half->_WarningTitle = AddLabel(b, "t");
    });
    world->Scenes().Register("03-Main", [](engine::Scene&) {});
    GB::G_Lang = LanguageType::French;
    world->Load("01-Warning");
    EXPECT_EQ(full->_WarningTitle->Text(), Text("WarningTitle", LanguageType::French));
    EXPECT_EQ(full->_WarningDescription->Text(), Text("WarningDescription", LanguageType::French));
    EXPECT_EQ(half->_WarningTitle->Text(), "layout text");
    // The two waits bracket the 2.5 s delay: nothing is logged at 2.45 s, and at 2.55 s both
    // managers have logged, hence counts of 2. The scene change shows one frame later.
    world->PlaySeconds(2.45);
    EXPECT_FALSE(world->Log().Contains("--- Start Warning Scene ---"));
    world->PlaySeconds(0.1);
    EXPECT_EQ(world->Log().Count("--- Start Warning Scene ---"), 2u);
    EXPECT_EQ(world->Log().Count("--- End Warning Scene ---"), 2u);
    world->Play(1);
    EXPECT_EQ(world->GetRuntime().Scenes().ActiveSceneName(), "03-Main");
}

} // namespace

#include "localisation/LessonTitleLangManager.h"
#include "localisation/LoginManager.h"
#include "localisation/ReadyLessonManager.h"
#include "localisation/SignUpManager.h"
#include "localisation/ThemeTitleManager.h"
#include "localisation/TutorialManager.h"

namespace {

// Each binder's labels, in order, with the id each must show.
struct BinderCase
{
    const char* name;
    // Adds the binder to the object and returns the addresses of its label fields. They point into
    // the component, so they hold only as long as the object lives.
    std::function<std::vector<engine::Ref<engine::Label>*>(engine::Object&)> attach;
    std::vector<const char*> ids;
};

// Hides the binder's type so that cases for different classes fit in one vector. The type must be
// written out, as it cannot be deduced from a generic lambda; fields is copied into the returned
// function, which can therefore outlive this call.
template <class T>
std::function<std::vector<engine::Ref<engine::Label>*>(engine::Object&)>
Attach(std::function<std::vector<engine::Ref<engine::Label>*>(T&)> fields)
{
    return [fields](engine::Object& object) { return fields(object.AddComponent<T>()); };
}

TEST_F(BinderFixture, EveryPureBinderShowsTheIdsOfItsTable)
{
    StartWith(kShippedTexts);
    // French differs from the language after a reset, so a binder that ignored the current
    // language would show the wrong texts.
    GB::G_Lang = LanguageType::French;
    const std::vector<BinderCase> cases {
        { "ForgotPassManager",
          Attach<ForgotPassManager>([](auto& b) -> std::vector<engine::Ref<engine::Label>*> {
              return { &b._forget_title, &b._forget_content, &b._forget_input_placeholder,
                       &b._forget_confirm_btn };
          }),
          { "forget_title", "forget_content", "forget_input_placeholder", "forget_confirm_btn" } },
        { "LessonTitleLangManager",
          Attach<LessonTitleLangManager>([](auto& b) -> std::vector<engine::Ref<engine::Label>*> {
              return { &b._priate_Title, &b._animal_Title, &b._kingdom_Title };
          }),
          { "msg_pirate_title", "msg_animals_title", "msg_kingdom_title" } },
        { "LoginManager",
          Attach<LoginManager>([](auto& b) -> std::vector<engine::Ref<engine::Label>*> {
              // _Login and _title show the same text, so the id "Login" stands twice in the list,
              // fifth and sixth.
              return { &b._email_placeholder,
                       &b._pass_placeholder,
                       &b._facebook_login,
                       &b._google_login,
                       &b._Login,
                       &b._title,
                       &b._error_title };
          }),
          { "email_placeholder", "pass_placeholder", "facebook_login", "google_login", "Login", "Login",
            "error_title" } },
        { "ReadyLessonManager",
          Attach<ReadyLessonManager>([](auto& b) -> std::vector<engine::Ref<engine::Label>*> {
              return { &b._skip_title, &b._skip_content, &b._skip_login_btn, &b._skip_play };
          }),
          { "skip_title", "skip_content", "skip_login_btn", "skip_play" } },
        { "SignUpManager",
          Attach<SignUpManager>([](auto& b) -> std::vector<engine::Ref<engine::Label>*> {
              return { &b._signup_title,  &b._signup_username,     &b._signup_email,
                       &b._signup_pass,   &b._signup_pass_confirm, &b._signup_createbtn,
                       &b._congrat_title, &b._congrat_description, &b._congrat_continue_btn };
          }),
          { "signup_title", "signup_username", "signup_email", "signup_pass", "signup_pass_confirm",
            "signup_createbtn", "congrat_title", "congrat_description", "dialog_continue_btn" } },
        { "ThemeTitleManager",
          Attach<ThemeTitleManager>([](auto& b) -> std::vector<engine::Ref<engine::Label>*> {
              // These ids are separate from the msg_ titles above; the spelling pritate is part of
              // the key and must match the resource.
              return { &b._pritate_theme_title, &b._kingdom_theme_title, &b._animals_theme_title };
          }),
          { "pritate_theme_title", "kingdom_theme_title", "animals_theme_title" } },
        { "TutorialManager",
          Attach<TutorialManager>(
              [](auto& b) -> std::vector<engine::Ref<engine::Label>*> {
                  // Seventeen fields and seventeen ids; step 4 of the VR part has the forms 4_1
                  // and 4_2 but no plain 4.
                  return { &b._AR_tutorial_description_1,   &b._AR_tutorial_description_2,
                           &b._AR_tutorial_description_3,   &b._AR_tutorial_description_4,
                           &b._AR_tutorial_description_5,   &b._AR_tutorial_play_btn,
                           &b._VR_tutorial_description_1,   &b._VR_tutorial_description_2,
                           &b._VR_tutorial_description_3,   &b._VR_tutorial_description_3_1,
                           &b._VR_tutorial_description_3_2, &b._VR_tutorial_description_4_1,
                           &b._VR_tutorial_description_4_2, &b._VR_tutorial_description_5,
                           &b._VR_tutorial_description_6,   &b._VR_tutorial_description_7,
                           &b._VR_tutorial_play_btn };
              }),
          { "AR_tutorial_description_1", "AR_tutorial_description_2", "AR_tutorial_description_3",
            "AR_tutorial_description_4", "AR_tutorial_description_5", "AR_tutorial_play_btn",
            "VR_tutorial_description_1", "VR_tutorial_description_2", "VR_tutorial_description_3",
            "VR_tutorial_description_3_1", "VR_tutorial_description_3_2", "VR_tutorial_description_4_1",
            "VR_tutorial_description_4_2", "VR_tutorial_description_5", "VR_tutorial_description_6",
            "VR_tutorial_description_7", "VR_tutorial_play_btn" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Object& object = world->GetRuntime().CreateObject(c.name);
        // Inactive while the binder is added and its labels assigned: otherwise it could start,
        // and fill, before its fields refer to anything.
        object.SetActive(false);
        auto fields = c.attach(object);
        ASSERT_EQ(fields.size(), c.ids.size());
        for (auto* field : fields)
        {
            *field = AddLabel(object, "label");
        }
        object.SetActive(true);
        world->Play(1); // the scene-start fill
        for (size_t i = 0; i < fields.size(); ++i)
        {
            EXPECT_EQ((*fields[i])->Text(), Text(c.ids[i], LanguageType::French)) << c.ids[i];
        }
    }
}

TEST_F(BinderFixture, WarningMessageWaitsForALanguageChange)
{
    StartWith(kShippedTexts);
    engine::Object& object = world->GetRuntime().CreateObject("warning");
    auto& warning = object.AddComponent<WarningMsg>();
    warning._msg_warning_title = AddLabel(object, "t");
    warning._msg_warning_content = AddLabel(object, "c");
    // One frame is enough for the start fill of the binders in the table above, yet after two this
    // one keeps its placeholder; it is written by the broadcast.
    world->Play(2);
    EXPECT_EQ(warning._msg_warning_title->Text(), "layout text");
    ui.screen->OnClick_Espanol();
    EXPECT_EQ(warning._msg_warning_content->Text(), Text("msg_warning_content", LanguageType::Espanol));
}

} // namespace
