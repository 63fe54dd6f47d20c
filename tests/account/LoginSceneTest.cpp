/*
 * Drives the login scene through its real buttons and fields and checks what the user would see:
 * label texts, open panels, flags, notices and the scene that follows. The fixture gives each test
 * a fresh LoginWorld and enters the scene before the body runs, so tests begin in the state of a
 * first start, with the language screen open. Timed behaviour is checked by playing an exact
 * number of frames. The last test does without the fixture because it has to prepare the world
 * before the scene is entered.
 */
#include "LoginWorld.h"
#include "core/GB.h"
#include "localisation/ForgotPassManager.h"
#include "localisation/LangFlagBtnCtrl.h"
#include "localisation/LangaugeSelectManager.h"
#include "localisation/LoginManager.h"
#include "localisation/LoginMenuManager.h"
#include "localisation/SignUpManager.h"
#include "platform/xr/XRManagement.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

// Inactive objects are included because several panels are hidden at the start. A missing
// component throws, so the test fails with a message instead of using a null pointer.
template <class T> T& Find(LoginWorld& world)
{
    T* found = world.World().GetRuntime().FindFirstObjectOfType<T>(engine::FindInactive::Include);
    if (found == nullptr)
    {
        throw std::logic_error("not in the scene");
    }
    return *found;
}

// An unset image or a sprite without a texture gives an empty name, so a comparison with "flag-en"
// fails readably instead of crashing.
std::string FlagName(const engine::Ref<engine::Image>& image)
{
    return image && image->GetSprite().texture ? image->GetSprite().texture->name : "";
}

struct LoginScene : ::testing::Test
{
    LoginWorld world;

    void SetUp() override { world.EnterLogin(); }
    engine::Object& Canvas() { return *world.World().GetRuntime().FindObject("Canvas"); }
    // Asks for the state in the whole hierarchy: an active child of a hidden panel counts as
    // hidden, and so does a path that finds nothing.
    bool Shown(std::string_view path)
    {
        engine::Object* object = Canvas().FindChild(path);
        return object != nullptr && object->IsActiveInHierarchy();
    }
    // Every label of the six binders with the id it shows.
    std::vector<std::pair<engine::Label*, std::string>> BoundLabels()
    {
        auto& login = Find<LoginManager>(world);
        auto& menu = Find<LoginMenuManager>(world);
        auto& signUp = Find<SignUpManager>(world);
        auto& forgot = Find<ForgotPassManager>(world);
        auto& language = Find<LangaugeSelectManager>(world);
        std::vector<std::pair<engine::Label*, std::string>> labels;
        // Pairs each label with the text id it has to show. The two are not always named alike:
        // `_title` shares "Login" with `_Login`, and `_congrat_continue_btn` shows
        // "dialog_continue_btn".
        for (const auto& [label, id] :
             std::initializer_list<std::pair<engine::Ref<engine::Label>, const char*>> {
                 { login._email_placeholder, "email_placeholder" },
                 { login._pass_placeholder, "pass_placeholder" },
                 { login._facebook_login, "facebook_login" },
                 { login._google_login, "google_login" },
                 { login._Login, "Login" },
                 { login._title, "Login" },
                 { login._error_title, "error_title" },
                 { menu._CreateAccount, "CreateAccount" },
                 { menu._apple_login, "apple_login" },
                 { menu._forget_password, "forget_password" },
                 { menu._skip_login_step, "skip_login_step" },
                 { signUp._signup_title, "signup_title" },
                 { signUp._signup_username, "signup_username" },
                 { signUp._signup_email, "signup_email" },
                 { signUp._signup_pass, "signup_pass" },
                 { signUp._signup_pass_confirm, "signup_pass_confirm" },
                 { signUp._signup_createbtn, "signup_createbtn" },
                 { signUp._congrat_title, "congrat_title" },
                 { signUp._congrat_description, "congrat_description" },
                 { signUp._congrat_continue_btn, "dialog_continue_btn" },
                 { forgot._forget_title, "forget_title" },
                 { forgot._forget_content, "forget_content" },
                 { forgot._forget_input_placeholder, "forget_input_placeholder" },
                 { forgot._forget_confirm_btn, "forget_confirm_btn" },
                 { language._lang_title, "lang_title" },
                 { language._lang_description, "lang_description" },
                 { language._lang_continuebtn, "lang_continuebtn" },
                 { language._lang_English, "lang_English" },
                 { language._lang_Espanol, "lang_Espanol" },
                 { language._lang_French, "lang_French" } })
        {
            // The pointer may be null if a label is not bound in the scene; the first test checks
            // for that before using it.
            labels.emplace_back(label.Get(), id);
        }
        return labels;
    }
};

TEST_F(LoginScene, EveryBinderLabelShowsItsTextAndTheFormShowsAtStart)
{
    for (const auto& [label, id] : BoundLabels())
    {
        // ASSERT leaves the test here, because the next lines go through the pointer.
        ASSERT_NE(label, nullptr) << id;
        EXPECT_EQ(label->Text(), world.Text(id)) << id;
        // Guards against an id without a text, where label and expectation could both be empty and
        // still be equal.
        EXPECT_FALSE(label->Text().empty()) << id;
    }
    EXPECT_TRUE(Shown("LoginPanel"));
    EXPECT_TRUE(Shown("LanguageScreen")) << "the first start after installation";
    for (const char* hidden : { "SignUpPanel", "ForgetPassPanel", "LoginErrorMsg", "AccountCreatedMsg",
                                "LoadingPanel", "LoginPanel/FacebookButton", "LoginPanel/GoogleButton" })
    {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    EXPECT_EQ(FlagName(Find<LoginMenuManager>(world)._lang_icon), "flag-en");
    EXPECT_EQ(FlagName(Find<LangFlagBtnCtrl>(world)._lang_icon), "flag-en");
    // The menu and the request object refer to each other, so both directions of the link are
    // checked.
    EXPECT_EQ(world.Menu().uiManager.Get(), &world.Requests());
    EXPECT_EQ(world.Requests().m_MenuCtrl.Get(), &world.Menu());
}

TEST_F(LoginScene, TheLanguageScreenOpensOnTheFirstStartOnly)
{
    // The menu keeps the count as it was before this entry, while the preference already holds the
    // next one: 0 and 1 after the first entry, 1 and 2 after the second.
    EXPECT_EQ(world.Menu().langSelect_count, 0);
    EXPECT_EQ(world.Prefs().GetInt("LangSelectCount", 0), 1);
    // Enters again in the same world, so the stored count carries over as it would between two
    // starts.
    world.EnterLogin();
    EXPECT_FALSE(Shown("LanguageScreen"));
    EXPECT_EQ(world.Menu().langSelect_count, 1);
    EXPECT_EQ(world.Prefs().GetInt("LangSelectCount", 0), 2);
}

TEST_F(LoginScene, ChoosingEspanolRefillsEveryLabelAndContinueClosesTheScreen)
{
    world.ButtonAt("LanguageScreen/Card/EspanolButton").Press();
    for (const auto& [label, id] : BoundLabels())
    {
        // The expected text is asked for anew after the press, for the same ids as at the start.
        EXPECT_EQ(label->Text(), world.Text(id)) << id;
    }
    EXPECT_EQ(GB::G_Lang, LanguageType::Espanol);
    EXPECT_EQ(FlagName(Find<LoginMenuManager>(world)._lang_icon), "flag-es");
    EXPECT_EQ(FlagName(Find<LangFlagBtnCtrl>(world)._lang_icon), "flag-es");
    const auto* mark =
        Canvas().FindChild("LanguageScreen/Card/EspanolButton/Mark")->GetComponent<engine::Image>();
    // The mark's colour is what tells the user which language is chosen.
    EXPECT_EQ(mark->GetColor(), LangaugeSelectManager::kMarkColor);
    EXPECT_EQ(world.Prefs().GetText("Language", ""), "Espanol");

    world.ButtonAt("LanguageScreen/Card/ContinueButton").Press();
    EXPECT_FALSE(Shown("LanguageScreen"));
    world.ButtonAt("FlagButton").Press();
    EXPECT_TRUE(Shown("LanguageScreen")) << "the flag reopens it";
}

TEST_F(LoginScene, ThePanelsOpenAndCloseFromTheirButtons)
{
    world.ButtonAt("LanguageScreen/Card/ContinueButton").Press();
    // Both fields are filled first; were they blank from the start, the checks for emptiness below
    // would prove nothing.
    world.Menu().LoginEmailInput->SetText("kid@example.org");
    world.Menu().LoginPassIput->SetText("typed");
    world.ButtonAt("LoginPanel/CreateAccountButton").Press();
    EXPECT_TRUE(Shown("SignUpPanel"));
    EXPECT_EQ(world.Menu().LoginEmailInput->Text(), "") << "the sign-in form is emptied";
    EXPECT_EQ(world.Menu().LoginPassIput->Text(), "");
    world.ButtonAt("SignUpPanel/Card/CloseButton").Press();
    EXPECT_FALSE(Shown("SignUpPanel"));

    world.ButtonAt("LoginPanel/ForgotButton").Press();
    EXPECT_TRUE(Shown("ForgetPassPanel"));
    world.ButtonAt("ForgetPassPanel/Card/CloseButton").Press();
    EXPECT_FALSE(Shown("ForgetPassPanel"));

    // No registration runs here, so the message and the panel behind it are shown by hand. One
    // press of Continue has to close both.
    world.Menu().createAccountMsg->SetActive(true);
    world.Menu().m_SignUpObj->SetActive(true);
    world.ButtonAt("AccountCreatedMsg/Card/ContinueButton").Press();
    EXPECT_FALSE(Shown("AccountCreatedMsg"));
    EXPECT_FALSE(Shown("SignUpPanel")) << "back to the sign-in form";
}

TEST_F(LoginScene, LeavingARegistrationFieldRunsItsCheck)
{
    world.Menu().m_SignUpObj->SetActive(true);
    const struct
    {
        engine::Ref<engine::InputField> field;
        std::string text;
        std::string notice;
    } cases[] = {
        { world.Menu().SignUpEmail, "no address", "signup_email_invalid" },
        { world.Menu().SignUpPass, "short", "signup_pass_length_limit" },
        { world.Menu().SignUpConfirmPass, "other", "signup_pass_nomatch" },
    };
    for (const auto& c : cases)
    {
        c.field->SetText(c.text);
        // Selecting and then deselecting stands for the user entering the field and leaving it,
        // which is when the check runs.
        c.field->OnSelect();
        c.field->OnDeselect();
        EXPECT_EQ(world.Menu().NotifySignUpMsgText->Text(), world.Text(c.notice)) << c.notice;
    }
    world.Menu().SignUpFirstName->OnSelect();
    // Clears the mismatch notice left by the last row, so that any text found afterwards must come
    // from leaving the first name.
    world.Menu().NotifySignUpMsgText->SetText("");
    world.Menu().SignUpFirstName->OnDeselect();
    EXPECT_EQ(world.Menu().NotifySignUpMsgText->Text(), "") << "the first name has no check";
}

TEST_F(LoginScene, TheSkipButtonLeavesForTheMainMenuTwoSecondsLater)
{
    world.ButtonAt("LoginPanel/SkipButton").Press();
    EXPECT_TRUE(GB::isSkipLogin);
    // At sixty frames a second, two seconds are 120 frames. The scene is still the old one after
    // those and changes in the next, so the test catches a delay that is too short as well as one
    // that is too long.
    world.World().Play(120);
    EXPECT_EQ(world.ActiveScene(), "02-Login");
    world.World().Play(1);
    EXPECT_EQ(world.ActiveScene(), "03-Main");
}

TEST_F(LoginScene, TheOverlayAnimatesItsLoadingTextOnceShown)
{
    // Called directly because the Facebook button is hidden in this scene and takes no press; the
    // call brings up the overlay.
    world.Menu().LoginFacebook();
    ASSERT_TRUE(world.IsLoading());
    const auto* label = Canvas().FindChild("LoadingPanel/Label")->GetComponent<engine::Label>();
    // It starts in the frame after it is shown, then waits a third of a second.
    world.World().Play(20);
    EXPECT_EQ(label->Text(), "");
    // Frame 21 is one frame for the start plus the 20 that make a third of a second, and it brings
    // the first dot.
    world.World().Play(1);
    EXPECT_EQ(label->Text(), world.Text("loading") + ".");
    // The start frame is not repeated, so the second dot comes exactly 20 frames later, at frame
    // 41.
    world.World().Play(20);
    EXPECT_EQ(label->Text(), world.Text("loading") + "..");
}

TEST_F(LoginScene, TheHiddenSocialButtonsAreBoundButNeverOffered)
{
    world.ButtonAt("LoginPanel/FacebookButton").Press();
    EXPECT_FALSE(world.IsLoading()) << "an inactive button takes no click";
    // Made active by hand to show that the button is still wired up: the same press that did
    // nothing on a hidden button now brings up the overlay.
    world.ButtonAt("LoginPanel/GoogleButton").GetObject().SetActive(true);
    world.ButtonAt("LoginPanel/GoogleButton").Press();
    EXPECT_TRUE(world.IsLoading());
}

TEST(LoginSceneStart, EnteringTheSceneTurnsXrOff)
{
    // A way back from a VR lesson may leave the viewer running; the sign-in screens run without it.
    LoginWorld world;
    // Brings the viewer up before the scene is entered, which the fixture could not do as its
    // SetUp enters at once.
    auto* xr = world.World().GetRuntime().GetFacility<engine::XRManagement>();
    ASSERT_NE(xr, nullptr);
    const auto init = xr->InitializeLoader();
    // The loader initialises asynchronously and needs a frame to finish; the subsystems are
    // started after that, once a loader is active.
    world.World().Play(1);
    ASSERT_TRUE(init->IsDone());
    ASSERT_TRUE(xr->HasActiveLoader());
    xr->StartSubsystems();
    // Confirms that the viewer really runs, since otherwise the checks after entering would hold
    // without the scene doing anything.
    ASSERT_TRUE(xr->IsRunning());

    world.EnterLogin();
    EXPECT_FALSE(xr->IsRunning());
    // Stopping the subsystems is not enough; the loader has to be released as well.
    EXPECT_FALSE(xr->HasActiveLoader());
}

} // namespace
