/*
 * Walks one long road through the menu panels and the kingdom map, saving a picture of each screen
 * on the way. The road is run for every pairing of three languages and two window sizes. Screen
 * does the saving and the checks, and keeps the last frame so that the next screen can be compared
 * with it. The steps depend on their order: each starts from the panel, account and progress that
 * the steps before it left.
 */
#include "PanelWorld.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/LessonPathBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "platform/testing/Screenshot.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using engine::testing::Screenshot;
using paneltest::PanelWorld;

struct Size
{
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Size. A failing case then prints 1280x720 and not the raw bytes.
void PrintTo(const Size& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

// Pixels unlike the ground colour at the centre of the top-left corner: a screen with pictures
// and text has many.
int Varied(const Screenshot& shot)
{
    // Rows count upwards from the bottom, so height - 4 lies near the top edge.
    const auto ground = shot.At(4, shot.Frame().height - 4);
    int count = 0;
    // Takes every fourth pixel both ways, so the result counts samples: at most 320 * 180 = 57600
    // for 1280x720 and 200 * 150 = 30000 for 800x600.
    for (int y = 0; y < shot.Frame().height; y += 4)
    {
        for (int x = 0; x < shot.Frame().width; x += 4)
        {
            count += shot.At(x, y).Near(ground, 24) ? 0 : 1;
        }
    }
    return count;
}

class PanelScreens : public ::testing::TestWithParam<std::tuple<int, Size>>
{
protected:
    // Writes the screen and checks it: `shown` stands on it, it is a full picture and it is not the
    // screen before it over again.
    void Screen(PanelWorld& panel, Screenshot& shot, const std::string& name, const std::string& shown)
    {
        // These are expectations and not assertions, so one bad screen doesn't stop the pictures
        // of the screens after it.
        EXPECT_TRUE(shot.SavePng(Screenshot::OutputPath(SG_BUILD_DIR, name)).IsOk()) << name;
        EXPECT_TRUE(panel.IsShown(shown)) << name << ": " << shown;
        EXPECT_GT(Varied(shot), 200) << name << ": pictures and text";
        // There is nothing to compare the first screen with: m_previous is still empty then.
        if (m_previous.width > 0)
        {
            const auto change = Screenshot::Compare(m_previous, shot.Frame(), 24);
            // At least a fiftieth of the picture must change: more than 18432 pixels at 1280x720,
            // more than 9600 at 800x600.
            EXPECT_GT(change.differingPixels, shot.Frame().width * shot.Frame().height / 50)
                << name << " looks like the screen before it";
        }
        // Replaced only after the comparison; any earlier and the frame would be compared with
        // itself.
        m_previous = shot.Frame();
    }

private:
    // GoogleTest builds a new fixture for each parameter, so one language's last screen is never
    // compared with another's first.
    engine::Texture m_previous;
};

TEST_P(PanelScreens, EveryScreenOfTheRoadInTheLanguage)
{
    const auto [language, size] = GetParam();
    PanelWorld panel(language);
    auto shot = Screenshot::Attach(panel.World().GetRuntime(), size.width, size.height).Value();
    // The width alone tells the files of the two sizes apart; a new size that repeats a width
    // would overwrite pictures.
    const std::string tag =
        std::string(NameOf(static_cast<LanguageCode>(language))) + "-" + std::to_string(size.width);

    panel.Enter("MainMenuScene");
    Screen(panel, *shot, "panel-splash-" + tag, "Canvas/PanelMenu/Splashscreen/SpoilerScreen");
    // 6.2 s outlast the first screen's 6 s hold and 0.1 s fade, and the 3.3 s below outlast the 3
    // s of the second.
    panel.World().PlaySeconds(6.2, 0.2f);
    Screen(panel, *shot, "panel-splash2-" + tag, "Canvas/PanelMenu/Splashscreen/SplashScreen");
    panel.World().PlaySeconds(3.3, 0.2f);
    ASSERT_EQ(panel.CurrentPanel(), "LoginPanel");
    Screen(panel, *shot, "panel-login-" + tag, "Canvas/PanelMenu/LoginScreen/LoginPanel");

    panel.Press("Canvas/PanelMenu/LoginScreen/LoginPanel/SignInButton");
    Screen(panel, *shot, "panel-signin-" + tag, "Canvas/PanelMenu/LoginScreen/InternalLoginScreen");
    panel.Menu().ReturnToPreviousPanel();

    panel.OpenAccountWithProfile(3, "Sam");
    panel.Menu().SwitchToProfilSelectionPanel();
    panel.World().Play(2);
    Screen(panel, *shot, "panel-profiles-" + tag, "Canvas/PanelMenu/ProfilSelection/ProfilContainer");

    panel.Press("Canvas/PanelMenu/ProfilSelection/CreateProfilButton");
    Screen(panel, *shot, "panel-profile-creation-" + tag,
           "Canvas/PanelMenu/ProfileCreation/ScrollingAreaContainer");
    panel.Menu().ReturnToPreviousPanel();

    panel.Menu().SwitchToProfileReviewPanel();
    panel.World().Play(2);
    Screen(panel, *shot, "panel-profile-review-" + tag,
           "Canvas/PanelMenu/ProfileReview/ReviewPirateLabelProgress");

    panel.Menu().SwitchToThemeSelectionPanel();
    panel.World().Play(30);
    Screen(panel, *shot, "panel-themes-" + tag, "Canvas/PanelMenu/ThemeSelectionScreen/ThemeCarousel");

    panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/ThemeCarousel/ThemeCardPirate");
    Screen(panel, *shot, "panel-theme-info-" + tag, "Canvas/PanelMenu/ThemeSelectionScreen/InformationPanel");
    panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/InformationPanel/Card/CloseButton");
    // The door asks the grown-ups' question, in the panel's language, with four big answers.
    panel.Menu().SwitchToThemeSelectionPanel();
    panel.World().Play(2);
    panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/DisconnectButton");
    Screen(panel, *shot, "panel-parental-gate-" + tag, "Canvas/PanelMenu/ParentalGate/Card");
    panel.Press("Canvas/PanelMenu/ParentalGate/Card/CloseButton");

    // Some progress so that the map shows stars, an open second chapter and locks.
    auto profil = PanelProfiles::Current();
    // The progress goes to the Kingdom theme in the language being learnt and is added before
    // KingdomMap is entered, so the map finds it when it opens.
    const auto& lessons =
        profil->ThemeDatasFor(Profil::CurrentLearningLanguage())->Find("Kingdom")->Lessons();
    // Three runs for each of the first four exercises; the fifth then gets one, and the first
    // exercise of the second lesson gets two.
    for (int run = 0; run < 3; ++run)
    {
        for (size_t k = 0; k < 4; ++k)
        {
            lessons[0]->Exercices()[k]->AddOneRun();
        }
    }
    lessons[0]->Exercices()[4]->AddOneRun();
    lessons[1]->Exercices()[0]->AddOneRun();
    lessons[1]->Exercices()[0]->AddOneRun();
    panel.Enter("KingdomMap");
    panel.World().Play(2);
    Screen(panel, *shot, "panel-map-" + tag, "Canvas/JobsExerciceRow");
    panel.Press("Canvas/JobsExerciceRow/JobsExercice4/Disc");
    Screen(panel, *shot, "panel-map-locked-" + tag, "Canvas/bigInfoPanel/Card/StarCountText");
    panel.Press("Canvas/bigInfoPanel/Card/CloseButton");
    // Exercise 3 of the open Staff chapter waits for the second.
    panel.Press("Canvas/StaffExerciceRow/StaffExercice3/Disc");
    // Without the hint the picture below would show only the map, so the test stops here.
    ASSERT_TRUE(panel.IsShown("Canvas/LockedExerciseHintPanel"));
    panel.World().PlaySeconds(0.6);
    Screen(panel, *shot, "panel-map-closed-exercise-" + tag, "Canvas/LockedExerciseHintPanel");
}

// Three languages by two sizes make six runs.
INSTANTIATE_TEST_SUITE_P(Languages, PanelScreens,
                         ::testing::Combine(::testing::Values(10, 14, 34),
                                            ::testing::Values(Size { 1280, 720 }, Size { 800, 600 })),
                         [](const auto& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so language and width are joined without the hyphen that the file
                             // tag uses.
                             return std::string(NameOf(static_cast<LanguageCode>(std::get<0>(info.param)))) +
                                    std::to_string(std::get<1>(info.param).width);
                         });

} // namespace
