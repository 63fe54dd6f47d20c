/*
 * Drives the child-profile panels through the menu and checks both what they show and what the
 * profile store keeps. Each test builds its own world with the login panel current, switches
 * panels through the menu, and reads widgets by path or through the panel's component. Where
 * storage matters, the device account is closed and opened again, so that the later checks see
 * what was read back. Expected texts come from the loaded language table, so the menu has to be
 * entered before they are asked for.
 */
#include "PanelWorld.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/ProfilCreationBehaviour.h"
#include "panel_menu/ProfilInformationsBehaviours.h"
#include "panel_menu/ProfilSelectionBehaviour.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

namespace {

using paneltest::PanelWorld;

const std::string kRoot = "Canvas/PanelMenu/";

std::string Text(const std::string& id)
{
    return LanguageSelector::Instance().GetText(id);
}

// Finishes every exercise of the first `lessons` lessons of a theme.
void FinishLessons(Profil& profil, const char* theme, size_t lessons)
{
    // The theme has to exist, as the result of `Find` is used unchecked. Asking for more lessons
    // than the theme has makes `at` throw instead of finishing fewer than the test counts on.
    const auto& all = profil.ThemeDatasFor(Profil::CurrentLearningLanguage())->Find(theme)->Lessons();
    for (size_t l = 0; l < lessons; ++l)
    {
        for (const auto& exercice : all.at(l)->Exercices())
        {
            exercice->AddOneRun();
        }
    }
}

struct ProfileWorld
{
    PanelWorld panel;
    // Initialised from `panel`, so it must stay declared after it: members are built in the order
    // of their declaration.
    MainMenuBehaviour& menu = panel.EnterMenuAfterSplash();

    ProfilCreationBehaviour& Creation()
    {
        return *panel.At(kRoot + "ProfileCreation").GetComponent<ProfilCreationBehaviour>();
    }
    ProfilInformationsBehaviours& Review()
    {
        return *panel.At(kRoot + "ProfileReview").GetComponent<ProfilInformationsBehaviours>();
    }
    size_t Avatars() { return panel.At(kRoot + "ProfileCreation/ScrollingAreaContainer").ChildCount(); }
    // These flags go by display position, whereas those of `Previews` go by picture number.
    // Picture 1 therefore gives true at index 2 here and at index 1 there.
    std::vector<bool> Borders()
    {
        std::vector<bool> shown;
        for (const auto& border : Creation().SelectedButtons)
        {
            shown.push_back(border->IsActiveSelf());
        }
        return shown;
    }
    std::vector<bool> Previews()
    {
        std::vector<bool> shown;
        for (const auto& preview : Creation().SelectedIconPreview)
        {
            shown.push_back(preview->IsActiveSelf());
        }
        return shown;
    }
    std::vector<bool> Only(size_t index)
    {
        std::vector<bool> v(6, false);
        // `Only(2)` gives false, false, true, false, false, false. An index past 5 throws, so a
        // mistaken expectation cannot turn into a list without any true.
        v.at(index) = true;
        return v;
    }
};

TEST(ProfilePanelsTest, TheCreationPanelBuildsSixAvatarsInItsOwnOrderEachTimeItIsShown)
{
    ProfileWorld w;
    w.menu.SwitchToProfilCreationPanel();
    w.panel.World().Play(1);
    w.menu.ReturnToPreviousPanel();
    w.menu.SwitchToProfilCreationPanel();
    w.panel.World().Play(1);
    // The panel has been shown twice by now. Six and not twelve means that the second showing did
    // not add its avatars to those of the first.
    EXPECT_EQ(w.Avatars(), 6u);
    ASSERT_EQ(w.Creation().SelectedButtons.size(), 6u);
    // Picture 1 chosen, shown at display position 2.
    EXPECT_EQ(w.Creation().SelectedIcon, 1);
    EXPECT_EQ(w.Borders(), w.Only(2));
    EXPECT_EQ(w.Previews(), w.Only(1));

    // The first button shows picture 5.
    engine::Object& container = w.panel.At(kRoot + "ProfileCreation/ScrollingAreaContainer");
    container.Child(0).GetComponentInChildren<engine::Button>()->Press();
    EXPECT_EQ(w.Creation().SelectedIcon, 5);
    EXPECT_EQ(w.Borders(), w.Only(0));
    EXPECT_EQ(w.Previews(), w.Only(5));

    // 6 and -1 lie just outside the range 0 to 5. On the first pass picture 5 is still selected,
    // so the return to 1 is a real change and not a leftover.
    for (int outside : { 6, -1 })
    {
        w.Creation().SelectIcon(outside);
        EXPECT_EQ(w.Creation().SelectedIcon, 1) << outside;
        EXPECT_EQ(w.Borders(), w.Only(2));
        EXPECT_EQ(w.Previews(), w.Only(1));
    }
}

TEST(ProfilePanelsTest, ANewProfileKeepsItsPictureAndNameEvenAnEmptyOneAndIsStored)
{
    ProfileWorld w;
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    w.menu.SwitchToProfilCreationPanel();
    w.Creation().SelectIcon(3);
    const auto unnamed = w.Creation().CreateNewProfil();
    // The name is an optional. An empty field gives a name that is present and empty, which
    // differs from the absent name of a profile nobody has named.
    EXPECT_EQ(unnamed->Name(), std::optional<std::string>(""));
    EXPECT_EQ(unnamed->imageProfilOrder(), 3);
    EXPECT_TRUE(PanelProfiles::Profiles().empty()) << "building one keeps nothing";

    w.Creation().ProfilName->SetText("Zoé");
    // The press uses the selection made above, so the stored profile has picture 3 as well, this
    // time with the typed name.
    w.panel.Press(kRoot + "ProfileCreation/CreateButton");
    ASSERT_EQ(PanelProfiles::Profiles().size(), 1u);
    const auto made = PanelProfiles::Current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), std::optional<std::string>("Zoé"));
    EXPECT_EQ(made->imageProfilOrder(), 3);
    EXPECT_EQ(w.panel.CurrentPanel(), "ProfilSelection");
    // The selection panel shows it as a card with its totals.
    engine::Object& cards = w.panel.At(kRoot + "ProfilSelection/ProfilContainer");
    ASSERT_EQ(cards.ChildCount(), 1u);
    EXPECT_EQ(
        w.panel.LabelAt(kRoot + "ProfilSelection/ProfilContainer/ProfilCard/ProfilNameEmptyAtLaunch").Text(),
        "Zoé");
    // A new profile has no stars yet. The total is three stars for each of 55 exercises: 60 for
    // Pirate, 60 for Kingdom and 45 for Animals.
    EXPECT_EQ(
        w.panel.LabelAt(kRoot + "ProfilSelection/ProfilContainer/ProfilCard/ProfilStarCountEmptyAtLaunch")
            .Text(),
        "0 / 165");

    // Read again from the store, as the next start does.
    PanelProfiles::Close();
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    ASSERT_EQ(PanelProfiles::Profiles().size(), 1u);
    EXPECT_EQ(PanelProfiles::Current()->Name(), std::optional<std::string>("Zoé"));
    // `made` still holds the profile from before the account was closed, so this compares the
    // identifier read from the store with the one given at creation.
    EXPECT_EQ(PanelProfiles::Current()->ID(), made->ID());
}

TEST(ProfilePanelsTest, EveryPictureFromZeroToFiveIsKeptAndOthersBecomeTheDefault)
{
    ProfileWorld w;
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    w.menu.SwitchToProfilCreationPanel();
    // Each pair is the picture asked for and the picture expected. Both ends of the range are kept
    // as they are, while one step beyond either end gives 1.
    for (const auto& [chosen, kept] : { std::pair { 0, 0 }, std::pair { 4, 4 }, std::pair { 5, 5 },
                                        std::pair { 6, 1 }, std::pair { -1, 1 } })
    {
        w.Creation().SelectIcon(chosen);
        EXPECT_EQ(w.Creation().SelectedIcon, kept) << "picture " << chosen;
        EXPECT_EQ(w.Creation().CreateNewProfil()->imageProfilOrder(), kept) << "picture " << chosen;
    }
}

TEST(ProfilePanelsTest, ASixthChildIsTheLastTheAddButtonGoes)
{
    ProfileWorld w;
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(PanelProfiles::Add(Profil::GetEmptyProfilWith3Themes(i)));
    }
    // The account is full with six profiles, so the seventh is refused through the return value
    // and the container below still counts six cards.
    EXPECT_FALSE(PanelProfiles::Add(Profil::GetEmptyProfilWith3Themes(0)));
    w.menu.SwitchToProfilSelectionPanel();
    EXPECT_EQ(w.panel.At(kRoot + "ProfilSelection/ProfilContainer").ChildCount(), 6u);
    EXPECT_FALSE(w.panel.At(kRoot + "ProfilSelection/CreateProfilButton").IsActiveSelf());
}

TEST(ProfilePanelsTest, TrophiesAreExplainedWonOrToWinAndRemovalAsksFirst)
{
    ProfileWorld w;
    auto profil = w.panel.OpenAccountWithProfile();
    // Kingdom finished (trophy 1), ten lessons not reached: 4 Kingdom + 3 Pirate.
    FinishLessons(*profil, "Kingdom", 4);
    FinishLessons(*profil, "Pirate", 3);
    // The runs are made before the panel is shown, because the trophies and progress checked below
    // are those of the profile at that moment.
    w.menu.SwitchToProfileReviewPanel();
    ProfilInformationsBehaviours& review = w.Review();
    // Only the child's own picture.
    ASSERT_EQ(review.AvatarList.size(), 6u);
    for (size_t i = 0; i < review.AvatarList.size(); ++i)
    {
        EXPECT_EQ(review.AvatarList[i]->IsActiveSelf(), static_cast<int>(i) == profil->imageProfilOrder())
            << i;
    }
    // The index is the trophy's order. Kingdom is complete, which wins trophy 1, and seven
    // finished lessons win the first-lesson trophy at 3 but not the one for ten.
    ASSERT_EQ(review.AquiredTrophies(), (std::vector<bool> { false, true, false, true, false, false }));
    EXPECT_TRUE(review.KingdomUnlocked->IsActiveSelf());
    EXPECT_FALSE(review.PirateUnlocked->IsActiveSelf());
    EXPECT_TRUE(review.FirstLessonUnlocked->IsActiveSelf());
    EXPECT_FALSE(review.TenthLessonUnlocked->IsActiveSelf());
    // One run each: finished lessons with one star of three per exercise.
    EXPECT_FLOAT_EQ(review.KingdomProgression->Value(), 20.0f / 60);
    // A lesson has five exercises and a first run gives one star. Three Pirate lessons make 15
    // stars out of 60, and the four Kingdom lessons above make 20 out of 60.
    EXPECT_FLOAT_EQ(review.PirateProgression->Value(), 15.0f / 60);
    EXPECT_FLOAT_EQ(review.AnimalProgression->Value(), 0);
    EXPECT_TRUE(review.AvatarList.at(2)->IsActiveSelf());
    EXPECT_FALSE(review.AvatarList.at(0)->IsActiveSelf());

    review.ShowTrophyPanel(1);
    EXPECT_TRUE(review.TrophyInfoPanel->IsActiveSelf());
    EXPECT_EQ(review.TrophyInfoPanelTitle->Text(), Text("TrophyInfoPanelTitle_1"));
    EXPECT_EQ(review.TrophyInfoPanelText->Text(), Text("TrophyInfoPanelText_1_acquired"));
    EXPECT_EQ(review.TrophyInfoLogo->GetSprite().texture, review.TrophyLogos.at(1).texture);
    // Guards the comparison before it: if the logos shared one texture, showing the wrong one
    // would go unnoticed.
    EXPECT_NE(review.TrophyLogos.at(1).texture, review.TrophyLogos.at(2).texture);

    review.ShowTrophyPanel(4);
    EXPECT_TRUE(review.NeedInfoPanel->IsActiveSelf());
    EXPECT_EQ(review.NeedInfoPanelTitle->Text(), Text("TrophyInfoPanelTitle_4"));
    EXPECT_EQ(review.NeedInfoPanelText->Text(), Text("TrophyInfoPanelText_4_needed"));
    // Explaining a trophy still to win and asking about removal share one panel. The confirm
    // button has to be hidden here, or the explanation would offer to remove the child.
    EXPECT_FALSE(review.ValidateSuppressionButton->GetObject().IsActiveSelf());

    // The same panel asks about removal, with its confirm button back.
    review.RemoveProfil();
    EXPECT_EQ(review.NeedInfoPanelTitle->Text(), Text("NeedInfoPanelTitle_suppressionTitle"));
    EXPECT_EQ(review.NeedInfoPanelText->Text(), Text("NeedInfoPanelText_suppressionText"));
    EXPECT_TRUE(review.ValidateSuppressionButton->GetObject().IsActiveSelf());
    // Every text the panel named exists in the table.
    for (const auto& label : { review.TrophyInfoPanelTitle, review.TrophyInfoPanelText,
                               review.NeedInfoPanelTitle, review.NeedInfoPanelText })
    {
        // A missing text shows its id, and these ids contain an underscore. The comparisons with
        // `Text` above would still pass in that case, since both sides would hold the same id.
        EXPECT_EQ(label->Text().find('_'), std::string::npos) << label->Text();
    }

    // Shown again: nothing open, no trophy flags until it is filled from the profile again.
    w.menu.SwitchToProfilSelectionPanel();
    // The removal question was left open above, so the checks after this switch show that the
    // panel closes it when it is shown again.
    w.menu.SwitchToProfileReviewPanel();
    EXPECT_FALSE(review.NeedInfoPanel->IsActiveSelf());
    EXPECT_FALSE(review.TrophyInfoPanel->IsActiveSelf());
    EXPECT_FALSE(review.ValidateSuppressionButton->GetObject().IsActiveSelf());
    EXPECT_FALSE(review.ProfilName->IsInteractable());
}

TEST(ProfilePanelsTest, RenameAndRemovalAreKeptInTheStore)
{
    ProfileWorld w;
    auto profil = w.panel.OpenAccountWithProfile(4, "Lea");
    w.menu.SwitchToProfileReviewPanel();
    ProfilInformationsBehaviours& review = w.Review();
    EXPECT_EQ(review.ProfilName->Text(), "Lea");
    w.panel.Press(kRoot + "ProfileReview/EditProfileName");
    EXPECT_TRUE(review.ProfilName->IsInteractable());
    // The edit and validate buttons take turns: while the field can be typed in, only the validate
    // button is there, and after validation the edit button is back.
    EXPECT_FALSE(review.EditProfileName->GetObject().IsActiveSelf());
    EXPECT_TRUE(review.ValidateProfileName->GetObject().IsActiveSelf());
    review.ProfilName->SetText("Léa");
    w.panel.Press(kRoot + "ProfileReview/ValidateProfileName");
    EXPECT_FALSE(review.ProfilName->IsInteractable());
    EXPECT_TRUE(review.EditProfileName->GetObject().IsActiveSelf());
    EXPECT_FALSE(w.panel.IsShown(kRoot + "LoadScreen"));
    PanelProfiles::Close();
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    ASSERT_EQ(PanelProfiles::Profiles().size(), 1u);
    EXPECT_EQ(PanelProfiles::Profiles()[0]->Name(), std::optional<std::string>("Léa"));

    // Removal only after its question's confirm button.
    w.menu.SwitchToProfilSelectionPanel();
    w.panel.Press(kRoot + "ProfilSelection/ProfilContainer/ProfilCard/EditButton");
    ASSERT_EQ(w.panel.CurrentPanel(), "ProfileReview");
    w.panel.Press(kRoot + "ProfileReview/RemoveButton");
    // The remove button only opens the question. The profile has to be still there until the
    // confirm button inside the panel is pressed.
    EXPECT_EQ(PanelProfiles::Profiles().size(), 1u);
    w.panel.Press(kRoot + "ProfileReview/NeedInfoPanel/Card/ValidateSuppressionButton");
    EXPECT_TRUE(PanelProfiles::Profiles().empty());
    // With the last profile gone there is no current one, and the pointer is null instead of
    // keeping the removed child.
    EXPECT_EQ(PanelProfiles::Current(), nullptr);
    EXPECT_EQ(w.panel.CurrentPanel(), "ProfilSelection");
    EXPECT_EQ(w.panel.At(kRoot + "ProfilSelection/ProfilContainer").ChildCount(), 0u);
    // Opening the account again shows that the removal reached the store and not just the list in
    // memory.
    PanelProfiles::Close();
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    EXPECT_TRUE(PanelProfiles::Profiles().empty());
}

} // namespace
