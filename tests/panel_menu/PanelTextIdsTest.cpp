// Every text the panel road asks the language table for is in it: the labels of every panel
// scene, and the ids built from a label's name and a code (outcomes of the account panels,
// trophies, removal, theme panels, the locked chapter). A missing one shows its id to the child.
#include "PanelWorld.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/AccountCreationBehaviour.h"
#include "panel_menu/LessonPathBehaviour.h"
#include "panel_menu/LoginScreenBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/ProfilInformationsBehaviours.h"
#include "panel_menu/ThemeSelectionBehaviour.h"
#include "platform/runtime/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using paneltest::PanelWorld;

constexpr std::string_view kMissing = "NO TEXT FOUND FOR : ";

std::vector<std::string> MissingIds(PanelWorld& panel)
{
    std::vector<std::string> missing;
    for (const std::string& line : panel.World().Log().Texts())
    {
        if (line.starts_with(kMissing))
        {
            missing.push_back(line.substr(kMissing.size()));
        }
    }
    return missing;
}

template <class T> T& Find(PanelWorld& panel)
{
    return *panel.World().GetRuntime().FindFirstObjectOfType<T>(engine::FindInactive::Include);
}

TEST(PanelTextIdsTest, EveryLabelAndEveryBuiltIdOfTheMenuIsInTheTable)
{
    PanelWorld panel;
    auto profil = panel.OpenAccountWithProfile();
    panel.Enter("MainMenuScene");
    MainMenuBehaviour::FillLabelsFromTable(panel.World().GetRuntime());

    // Every outcome the account panels are given, by the panels' checks and the account flows.
    auto& login = Find<LoginScreenBehaviour>(panel);
    for (const char* code : { "MissingEmail", "MissingPassword", "Succes", "Refused", "Connection",
                              "Internal", "ResetSent", "ResetRefused", "SKIPPED_LOGIN" })
    {
        login.ShowInformation(code, false);
        login.ShowInformation(code, std::string(code) == "Succes");
    }
    auto& creation = Find<AccountCreationBehaviour>(panel);
    for (const char* code : { "MissingUsername", "MissingEmail", "MissingPassword", "MissmatchedPassword",
                              "WrongPassword", "Connection" })
    {
        creation.ShowInformation(code, false);
    }
    creation.OnUserCreated("", true);
    creation.OnUserCreated("", false);

    // Every trophy still to win, then every trophy won.
    MainMenuBehaviour& menu = panel.Menu();
    menu.SwitchToProfileReviewPanel();
    auto& review = Find<ProfilInformationsBehaviours>(panel);
    for (int order = 0; order < Trophies::Count; ++order)
    {
        review.ShowTrophyPanel(order);
    }
    for (const auto& [key, theme] : profil->ThemeDatasFor(Profil::CurrentLearningLanguage())->Entries())
    {
        for (const auto& lesson : theme->Lessons())
        {
            for (const auto& exercice : lesson->Exercices())
            {
                exercice->AddOneRun();
            }
        }
    }
    review.Refresh();
    ASSERT_EQ(review.AquiredTrophies(), std::vector<bool>(Trophies::Count, true));
    for (int order = 0; order < Trophies::Count; ++order)
    {
        review.ShowTrophyPanel(order);
    }
    review.RemoveProfil();

    menu.SwitchToThemeSelectionPanel();
    auto& themes = Find<ThemeSelectionBehaviour>(panel);
    themes.OpenPirateInformationPanel();
    themes.OpenKingdomInformationPanel();
    themes.OpenAnimalInformationPanel();

    EXPECT_THAT(MissingIds(panel), ::testing::IsEmpty());
}

TEST(PanelTextIdsTest, EveryLabelOfTheMapsAndTheExerciseSceneIsInTheTable)
{
    for (const char* scene : { "PirateMap", "KingdomMap", "AnimalMap", "110", "244" })
    {
        PanelWorld panel;
        panel.OpenAccountWithProfile();
        panel.Enter(scene);
        ASSERT_EQ(panel.ActiveScene(), scene);
        MainMenuBehaviour::FillLabelsFromTable(panel.World().GetRuntime());
        if (auto* map = panel.World().GetRuntime().FindFirstObjectOfType<LessonPathBehaviour>(
                engine::FindInactive::Include))
        {
            map->chapters.back().buttons.back()->MainButton->Press();
            panel.World().Play(1);
        }
        EXPECT_THAT(MissingIds(panel), ::testing::IsEmpty()) << scene;
    }
}

} // namespace
