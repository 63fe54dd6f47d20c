#include "PanelWorld.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/LessonPathBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "platform/testing/Screenshot.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::Screenshot;
using paneltest::PanelWorld;

struct Size
{
    int width, height;
};

void Save(Screenshot& shot, const std::string& name)
{
    EXPECT_TRUE(shot.SavePng(Screenshot::OutputPath(SG_BUILD_DIR, name)).IsOk()) << name;
}

// Pixels unlike the ground colour at the centre of the top-left corner: a screen with pictures
// and text has many.
int Varied(const Screenshot& shot)
{
    const auto ground = shot.At(4, shot.Frame().height - 4);
    int count = 0;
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
{};

TEST_P(PanelScreens, EveryScreenOfTheRoadInTheLanguage)
{
    const auto [language, size] = GetParam();
    PanelWorld panel(language);
    auto shot = Screenshot::Attach(panel.World().GetRuntime(), size.width, size.height).Value();
    const std::string tag =
        std::string(NameOf(static_cast<LanguageCode>(language))) + "-" + std::to_string(size.width);

    panel.Enter("MainMenuScene");
    EXPECT_GT(Varied(*shot), 200);
    Save(*shot, "panel-splash-" + tag);
    panel.World().PlaySeconds(6.2, 0.2f);
    Save(*shot, "panel-splash2-" + tag);
    panel.World().PlaySeconds(3.3, 0.2f);
    ASSERT_EQ(panel.CurrentPanel(), "LoginPanel");
    Save(*shot, "panel-login-" + tag);

    panel.Press("Canvas/PanelMenu/LoginScreen/LoginPanel/SignInButton");
    Save(*shot, "panel-signin-" + tag);
    panel.Menu().ReturnToPreviousPanel();

    panel.OpenAccountWithProfile(3, "Sam");
    panel.Menu().SwitchToProfilSelectionPanel();
    panel.World().Play(2);
    Save(*shot, "panel-profiles-" + tag);

    panel.Press("Canvas/PanelMenu/ProfilSelection/CreateProfilButton");
    Save(*shot, "panel-profile-creation-" + tag);
    panel.Menu().ReturnToPreviousPanel();

    panel.Menu().SwitchToProfileReviewPanel();
    panel.World().Play(2);
    Save(*shot, "panel-profile-review-" + tag);

    panel.Menu().SwitchToThemeSelectionPanel();
    panel.World().Play(30);
    Save(*shot, "panel-themes-" + tag);

    panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/ThemeCarousel/ThemeCardPirate");
    Save(*shot, "panel-theme-info-" + tag);
    panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/InformationPanel/Card/CloseButton");
    // The door asks the grown-ups' question, in the panel's language, with four big answers.
    panel.Menu().SwitchToThemeSelectionPanel();
    panel.World().Play(2);
    panel.Press("Canvas/PanelMenu/ThemeSelectionScreen/DisconnectButton");
    ASSERT_TRUE(panel.IsShown("Canvas/PanelMenu/ParentalGate"));
    Save(*shot, "panel-parental-gate-" + tag);
    panel.Press("Canvas/PanelMenu/ParentalGate/Card/CloseButton");

    // Some progress so that the map shows stars, an open second chapter and locks.
    auto profil = PanelProfiles::Current();
    const auto& lessons =
        profil->ThemeDatasFor(Profil::CurrentLearningLanguage())->Find("Kingdom")->Lessons();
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
    Save(*shot, "panel-map-" + tag);
    panel.Press("Canvas/JobsExerciceRow/JobsExercice4/Disc");
    Save(*shot, "panel-map-locked-" + tag);
    panel.Press("Canvas/bigInfoPanel/Card/CloseButton");
    // Exercise 3 of the open Staff chapter waits for the second.
    panel.Press("Canvas/StaffExerciceRow/StaffExercice3/Disc");
    ASSERT_TRUE(panel.IsShown("Canvas/LockedExerciseHintPanel"));
    panel.World().PlaySeconds(0.6);
    Save(*shot, "panel-map-closed-exercise-" + tag);
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelScreens,
                         ::testing::Combine(::testing::Values(10, 14, 34),
                                            ::testing::Values(Size { 1280, 720 }, Size { 800, 600 })),
                         [](const auto& info) {
                             return std::string(NameOf(static_cast<LanguageCode>(std::get<0>(info.param)))) +
                                    std::to_string(std::get<1>(info.param).width);
                         });

} // namespace
