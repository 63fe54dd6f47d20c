#include "PanelWorld.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/CarouselView.h"
#include "panel_menu/SplashScreenBehaviour.h"
#include "panel_menu/ThemeSelectionBehaviour.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using paneltest::PanelWorld;

constexpr const char* kRoot = "Canvas/PanelMenu";

std::string PanelPath(const std::string& name)
{
    return std::string(kRoot) + "/" + name;
}

using Stack = std::vector<std::string>;

TEST(PanelNavigationTest, AFirstStartTakesTheSelectorsLanguageAndLearnsEnglish)
{
    struct Case
    {
        int system;
        LanguageCode interface;
        const char* shownMark;
    };
    for (const Case& c :
         { Case { 34, LanguageCode::Spanish, "Spanish" }, Case { 15, LanguageCode::French, "French" },
           Case { 10, LanguageCode::English, "English" } })
    {
        PanelWorld panel(c.system);
        panel.Enter("MainMenuScene");
        EXPECT_EQ(GB::Prefs().GetInt(GB::Language, -1), static_cast<int>(c.interface)) << c.system;
        EXPECT_EQ(LessonLanguageManager::INSTANCE().ActualLanguage(), LanguageCode::English);
        MainMenuBehaviour& menu = panel.Menu();
        for (const char* language : { "English", "French", "Spanish" })
        {
            const bool chosen = std::string(language) == c.shownMark;
            const bool learnt = std::string(language) == "English";
            EXPECT_EQ(panel.At(PanelPath("LoginScreen/LoginPanel/LanguageImage_") + language).IsActiveSelf(),
                      chosen)
                << c.system << " " << language;
            engine::Object* mark = (std::string(language) == "English"  ? menu.InGameLanguageImage_English
                                    : std::string(language) == "French" ? menu.InGameLanguageImage_French
                                                                        : menu.InGameLanguageImage_Spanish)
                                       .Get();
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->IsActiveSelf(), learnt) << language;
        }
        // The panels' labels already speak the chosen language.
        EXPECT_EQ(panel.LabelAt(PanelPath("LoginScreen/LoginPanel/SkipButton/LoginSkipButton")).Text(),
                  LanguageSelector::Instance().GetText("LoginSkipButton"));
    }
}

TEST(PanelNavigationTest, TheSplashHoldsFadesShowsItsSecondScreenThenTheLoginPanel)
{
    PanelWorld panel;
    // A step the float clock holds exactly, so that each phase ends on a known frame.
    constexpr float dt = 1.0f / 32;
    panel.World().Load("MainMenuScene", dt);
    auto& splash = *panel.At(PanelPath("Splashscreen")).GetComponent<SplashScreenBehaviour>();
    engine::CanvasGroup& first = *splash.SplashScreen.Get();
    int played = 1;
    const auto playTo = [&](int frame) {
        panel.World().Play(frame - played, dt);
        played = frame;
    };
    // 6 s held at full opacity: frame 192 ends the hold.
    playTo(192);
    EXPECT_EQ(panel.CurrentPanel(), "Splashscreen");
    EXPECT_FLOAT_EQ(first.Alpha(), 1);
    EXPECT_FALSE(splash.splashFaded);
    // 0.1 s of fade: the remaining fade time times one half.
    playTo(193);
    EXPECT_NEAR(first.Alpha(), (0.1f - dt) * 0.5f, 1e-6);
    playTo(195);
    EXPECT_NEAR(first.Alpha(), (0.1f - 3 * dt) * 0.5f, 1e-6);
    EXPECT_FALSE(splash.splashFaded);
    // The fade is over: the second screen, the first one cleared from over it.
    playTo(196);
    EXPECT_TRUE(splash.splashFaded);
    EXPECT_FLOAT_EQ(first.Alpha(), 0);
    EXPECT_EQ(splash.TitleText->Text(), LanguageSelector::Instance().GetText("TitleText"));
    // 3 s of reading, then the splash hides itself without a fade and the login panel comes.
    playTo(292);
    EXPECT_EQ(panel.CurrentPanel(), "Splashscreen");
    EXPECT_TRUE(panel.IsShown(PanelPath("Splashscreen")));
    playTo(293);
    EXPECT_TRUE(splash.faded);
    EXPECT_FALSE(panel.IsShown(PanelPath("Splashscreen")));
    EXPECT_EQ(panel.CurrentPanel(), "LoginPanel");
    EXPECT_TRUE(panel.IsShown(PanelPath("LoginScreen/LoginPanel")));
    // Nothing to go back to: a splash that has ended would never move on again.
    EXPECT_TRUE(MainMenuBehaviour::previousPanels.empty());
    panel.Menu().ReturnToPreviousPanel();
    EXPECT_EQ(panel.CurrentPanel(), "LoginPanel");
}

TEST(PanelNavigationTest, AFrameLongerThanTheFadeStillUncoversTheSecondScreen)
{
    PanelWorld panel;
    panel.World().Load("MainMenuScene", 0.25f);
    auto& splash = *panel.At(PanelPath("Splashscreen")).GetComponent<SplashScreenBehaviour>();
    // 24 frames (the load's and 23 more) hold the 6 s; the 25th, longer than the whole fade, ends
    // the first screen.
    panel.World().Play(23, 0.25f);
    EXPECT_FALSE(splash.splashFaded);
    EXPECT_FLOAT_EQ(splash.SplashScreen->Alpha(), 1);
    panel.World().Play(1, 0.25f);
    EXPECT_TRUE(splash.splashFaded);
    EXPECT_FLOAT_EQ(splash.SplashScreen->Alpha(), 0);
}

TEST(PanelNavigationTest, TheStackRemembersWhereTheChildCameFrom)
{
    PanelWorld panel;
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();
    MainMenuBehaviour::previousPanels.clear();

    // A to B pushes A; back shows A and empties the stack.
    menu.SwitchToInternalLoginPanel();
    EXPECT_EQ(MainMenuBehaviour::previousPanels, Stack { "LoginPanel" });
    EXPECT_FALSE(panel.IsShown(PanelPath("LoginScreen/LoginPanel")));
    menu.ReturnToPreviousPanel();
    EXPECT_EQ(panel.CurrentPanel(), "LoginPanel");
    EXPECT_TRUE(panel.IsShown(PanelPath("LoginScreen/LoginPanel")));
    EXPECT_FALSE(panel.IsShown(PanelPath("LoginScreen/InternalLoginScreen")));
    EXPECT_TRUE(MainMenuBehaviour::previousPanels.empty());

    // Back with nothing to go back to changes nothing.
    menu.ReturnToPreviousPanel();
    EXPECT_EQ(panel.CurrentPanel(), "LoginPanel");
    EXPECT_TRUE(panel.IsShown(PanelPath("LoginScreen/LoginPanel")));

    // To the current panel: its name is pushed once, not twice.
    menu.SwitchPanel(menu.LoginPanel.Get());
    menu.SwitchPanel(menu.LoginPanel.Get());
    EXPECT_EQ(MainMenuBehaviour::previousPanels, Stack { "LoginPanel" });
    EXPECT_TRUE(panel.IsShown(PanelPath("LoginScreen/LoginPanel")));
    MainMenuBehaviour::previousPanels.clear();

    // Without trace: the profile panel, nothing pushed.
    menu.SwitchToProfilSelectionPanelWithoutTrace();
    EXPECT_EQ(panel.CurrentPanel(), "ProfilSelection");
    EXPECT_FALSE(panel.IsShown(PanelPath("LoginScreen/LoginPanel")));
    EXPECT_TRUE(MainMenuBehaviour::previousPanels.empty());

    // A name outside the table, not on top of the stack: the login panel.
    menu.SwitchToThemeSelectionPanel();
    ASSERT_EQ(MainMenuBehaviour::previousPanels, Stack { "ProfilSelection" });
    menu.ReturnToOrGoWithoutTrace("NoSuchPanel", false);
    EXPECT_EQ(panel.CurrentPanel(), "LoginPanel");
    EXPECT_FALSE(panel.IsShown(PanelPath("ThemeSelectionScreen")));
    EXPECT_EQ(MainMenuBehaviour::previousPanels, Stack { "ProfilSelection" });

    // A name on top of the stack goes back to it and pops it.
    menu.ReturnToOrGoWithoutTrace("ProfilSelection", false);
    EXPECT_EQ(panel.CurrentPanel(), "ProfilSelection");
    EXPECT_FALSE(panel.IsShown(PanelPath("LoginScreen/LoginPanel")));
    EXPECT_TRUE(MainMenuBehaviour::previousPanels.empty());
}

TEST(PanelNavigationTest, ThePirateCardShowsThePirateIconsAndTheCarouselHoldsStillUnderIt)
{
    PanelWorld panel;
    panel.OpenAccountWithProfile();
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();
    menu.SwitchToProfilSelectionPanel();
    menu.SwitchToThemeSelectionPanel();
    auto* themes = panel.World().GetRuntime().FindFirstObjectOfType<ThemeSelectionBehaviour>();
    ASSERT_NE(themes, nullptr);
    ASSERT_GE(themes->PirateIcons.size(), 3u);
    panel.World().Play(2);
    panel.Press(PanelPath("ThemeSelectionScreen/ThemeCarousel/ThemeCardPirate"));
    ASSERT_TRUE(themes->InformationPanel->IsActiveSelf());
    const engine::Ref<engine::Image>* images[] = { &themes->ImageOne, &themes->ImageTwo,
                                                   &themes->ImageThree };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ((*images[i])->GetSprite().texture, themes->PirateIcons[i].texture) << "picture " << i;
        EXPECT_NE((*images[i])->GetSprite().texture, themes->KingdomIcons[i].texture) << "picture " << i;
    }
    // A swipe over the open panel leaves the cards where they are.
    auto* carousel = themes->GetObject().GetComponentInChildren<CarouselView>();
    ASSERT_NE(carousel, nullptr);
    EXPECT_FALSE(carousel->IsInteractable);
    const int card = carousel->current_index;
    const float at = carousel->screenPosition;
    auto& input = panel.World().Input();
    input.Queue({ .kind = engine::InputEvent::Kind::MouseDown, .position = { 640, 360 } });
    for (float x : { 600.0f, 540.0f, 440.0f })
    {
        input.Queue(1, { .kind = engine::InputEvent::Kind::MouseMove, .position = { x, 360 } });
        panel.World().Play(1);
    }
    input.Queue({ .kind = engine::InputEvent::Kind::MouseUp, .position = { 440, 360 } });
    panel.World().PlaySeconds(0.5);
    EXPECT_EQ(carousel->current_index, card);
    EXPECT_FLOAT_EQ(carousel->screenPosition, at);
}

TEST(PanelNavigationTest, TheMenuReopensThePanelItWasLeftOnAfterAMap)
{
    PanelWorld panel;
    panel.OpenAccountWithProfile();
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();
    menu.SwitchToProfilSelectionPanel();
    menu.SwitchToThemeSelectionPanel();
    const Stack before = MainMenuBehaviour::previousPanels;
    ASSERT_EQ(before, (Stack { "LoginPanel", "ProfilSelection" }));

    // The theme's continue button stores the panel's name and opens the map.
    panel.Press(PanelPath("ThemeSelectionScreen/ThemeCarousel/ThemeCardPirate"));
    panel.Press(PanelPath("ThemeSelectionScreen/InformationPanel/Card/ContinueButton"));
    EXPECT_EQ(MainMenuBehaviour::LastPanel, std::optional<std::string>("ThemeSelectionScreen"));
    panel.World().Play(2);
    ASSERT_EQ(panel.ActiveScene(), "PirateMap");

    // The map's return button: the menu wakes on the theme panel, not the splash, stack kept.
    panel.Press("Canvas/ReturnButton");
    panel.World().Play(2);
    ASSERT_EQ(panel.ActiveScene(), "MainMenuScene");
    EXPECT_EQ(panel.CurrentPanel(), "ThemeSelectionScreen");
    EXPECT_FALSE(panel.IsShown(PanelPath("Splashscreen")));
    EXPECT_FALSE(MainMenuBehaviour::LastPanel.has_value());
    EXPECT_EQ(MainMenuBehaviour::previousPanels, before);
    // And back goes where it went before the map.
    panel.Menu().ReturnToPreviousPanel();
    EXPECT_EQ(panel.CurrentPanel(), "ProfilSelection");
}

TEST(PanelNavigationTest, ALastPanelThatIsNoDirectChildFallsBackToTheSplashWithAnEmptyStack)
{
    PanelWorld panel;
    MainMenuBehaviour::previousPanels = { "LoginPanel", "ProfilSelection" };
    // Under "LoginScreen", not under the controller: the stack can name it, LastPanel cannot.
    MainMenuBehaviour::LastPanel = "InternalLoginScreen";
    panel.Enter("MainMenuScene");
    EXPECT_EQ(panel.CurrentPanel(), "Splashscreen");
    EXPECT_TRUE(MainMenuBehaviour::previousPanels.empty());
    EXPECT_FALSE(MainMenuBehaviour::LastPanel.has_value());
}

TEST(PanelNavigationTest, OverlaysChangeAsAskedTheConnectionOneOnTheNextFrame)
{
    PanelWorld panel;
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();
    const std::string trouble = PanelPath("BigInfoPanel");
    menu.ShowConnectionTrouble(false);
    EXPECT_FALSE(panel.IsShown(trouble));
    panel.World().Play(1);
    EXPECT_TRUE(panel.IsShown(trouble));
    EXPECT_EQ(panel.CurrentPanel(), "LoginPanel");
    menu.ShowConnectionTrouble(true);
    EXPECT_TRUE(panel.IsShown(trouble));
    panel.World().Play(1);
    EXPECT_FALSE(panel.IsShown(trouble));

    // The loading overlay changes at once and is no panel of the stack.
    const Stack stack = MainMenuBehaviour::previousPanels;
    menu.LoadingScreenManagement("anything", true);
    EXPECT_TRUE(panel.IsShown(PanelPath("LoadScreen")));
    EXPECT_EQ(MainMenuBehaviour::previousPanels, stack);
    menu.LoadingScreenManagement("", false);
    EXPECT_FALSE(panel.IsShown(PanelPath("LoadScreen")));
}

TEST(PanelNavigationTest, TheSpinnerTurnsBySpeedTimesFrameTimeInRadians)
{
    PanelWorld panel;
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();
    menu.LoadingScreenManagement("", true);
    engine::Object& spinner = panel.At(PanelPath("LoadScreen/Spinner"));
    const auto angle = [&] {
        const engine::Quaternion q = spinner.LocalTransform().localRotation;
        EXPECT_NEAR(q.x, 0, 1e-6);
        EXPECT_NEAR(q.y, 0, 1e-6);
        return 2 * std::atan2(q.z, q.w);
    };
    const float before = angle();
    panel.World().Play(3, 0.05f);
    // 10 rad/s for 0.15 s about the forward axis.
    EXPECT_NEAR(std::remainder(angle() - before, 2 * 3.14159265f), 1.5f, 1e-3);
}

TEST(PanelNavigationTest, ALanguageChangeRefillsEveryLabelButTheEmptyAtLaunchOnes)
{
    PanelWorld panel;
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();
    engine::Label& appName = panel.LabelAt(PanelPath("Splashscreen/SplashScreen/AppNameEmptyAtLaunch"));
    ASSERT_EQ(appName.Text(), "Storyglass");
    engine::Label& skip = panel.LabelAt(PanelPath("LoginScreen/LoginPanel/SkipButton/LoginSkipButton"));
    menu.ChangeLanguage(static_cast<int>(LanguageCode::French));
    panel.PlayUntil([&] { return skip.Text() == "Jouer sans compte"; });
    EXPECT_EQ(skip.Text(), "Jouer sans compte");
    // A hidden panel's labels too.
    EXPECT_EQ(panel.LabelAt(PanelPath("ProfilSelection/ProfilSelectionTitle")).Text(),
              LanguageSelector::Instance().GetText("ProfilSelectionTitle"));
    EXPECT_NE(panel.LabelAt(PanelPath("ProfilSelection/ProfilSelectionTitle")).Text(), "Who is playing?");
    EXPECT_EQ(appName.Text(), "Storyglass");
    EXPECT_TRUE(panel.IsShown(PanelPath("LoginScreen/LoginPanel/LanguageImage_French")));
    EXPECT_FALSE(panel.IsShown(PanelPath("LoginScreen/LoginPanel/LanguageImage_English")));

    // Any other code means English.
    menu.ChangeLanguage(7);
    panel.PlayUntil([&] { return skip.Text() == "Play without an account"; });
    EXPECT_EQ(skip.Text(), "Play without an account");
    EXPECT_EQ(GB::Prefs().GetInt(GB::Language, -1), 10);
    menu.ChangeLearningLanguage(99);
    panel.World().Play(2);
    EXPECT_EQ(LessonLanguageManager::INSTANCE().ActualLanguage(), LanguageCode::English);
}

TEST(PanelNavigationTest, WithoutACameraTheMenuSaysTheLessonsUseTheVirtualOne)
{
    for (bool camera : { false, true })
    {
        PanelWorld panel;
        MainMenuBehaviour::cameraProbe = [camera] { return camera; };
        panel.Enter("MainMenuScene");
        EXPECT_EQ(panel.World().Log().Contains(MainMenuBehaviour::kNoCameraLine), !camera);
        EXPECT_EQ(panel.At(PanelPath("ThemeSelectionScreen/CameraNotice")).IsActiveSelf(), !camera);
    }
}

} // namespace
