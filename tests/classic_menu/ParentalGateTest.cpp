// The grown-ups' question before the menu opens a page outside the app, signs out or deletes the
// account: on unless settings.json turns it off, and then the pages open at once.
#include "classic_menu/ParentalGate.h"

#include "MenuWorld.h"
#include "core/AppSettings.h"
#include "core/GB.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using menutest::MenuWorld;

// Each test starts in the menu with the gate on and the TalvoraWin card already answered by its
// Continue button. Tests that need the gate off use plain TEST cases instead, because SetUp would
// turn it on.
class ParentalGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written after MenuWorld is constructed, since members exist before SetUp runs, and
        // before EnterMenu, so the menu starts with the setting in place.
        GB::G_ParentalGate = true;
        world.EnterMenu();
        world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    }
    ParentalGate& Gate() { return *world.ObjectAt("ParentalGate").GetComponent<ParentalGate>(); }
    // The answer button that holds the sum, or one that does not.
    engine::Button& Choice(bool right)
    {
        // Returns the first button whose match with the sum equals `right`. With choices 5, 7, 9
        // and sum 7, `true` gives Choice1 and `false` gives Choice0.
        for (int i = 0; i < ParentalGate::kChoiceCount; ++i)
        {
            if ((Gate().Choices()[static_cast<size_t>(i)] == Gate().Sum()) == right)
            {
                return world.ButtonAt("ParentalGate/Card/Choice" + std::to_string(i));
            }
        }
        // Reached when no choice fits, for example when the sum is missing from the choices.
        // Throwing fails the test instead of pressing an arbitrary button.
        throw std::logic_error("no such answer");
    }
    const std::vector<std::string>& Opened() { return world.World().OpenedUrls(); }

    MenuWorld world;
};

TEST_F(ParentalGateTest, TheTestMarkerPageOpensOnlyAfterTheRightAnswer)
{
    world.ButtonAt("ThemeScreen/TestMarkersButton").Press();
    EXPECT_TRUE(world.IsShown("ParentalGate"));
    EXPECT_TRUE(Opened().empty());
    Choice(false).Press();
    EXPECT_FALSE(world.IsShown("ParentalGate"));
    EXPECT_TRUE(Opened().empty()) << "a wrong answer does nothing";

    world.ButtonAt("ThemeScreen/TestMarkersButton").Press();
    world.ButtonAt("ParentalGate/Card/CloseButton").Press();
    EXPECT_FALSE(world.IsShown("ParentalGate"));
    // The closed gate still holds its last question, so the right button can be found and pressed.
    // That press must find no pending action.
    Choice(true).Press();
    EXPECT_TRUE(Opened().empty()) << "a closed gate keeps no action";

    world.ButtonAt("ThemeScreen/TestMarkersButton").Press();
    Choice(true).Press();
    // Comparing the whole list proves that one page was opened over all three attempts, not merely
    // that the last one worked.
    EXPECT_EQ(Opened(), std::vector<std::string> { GB::G_TestImageURL });
}

TEST_F(ParentalGateTest, TheSisterAppsStorePageWaitsForTheGateToo)
{
    world.Menu().LessonButtonClick(111);
    world.ButtonAt("ReadyLessonDialog/Card/VRButton").Press();
    world.ButtonAt("ReadyLessonDialog/Card/ContinueButton").Press();
    world.ButtonAt("TalvoraWin/Card/DiscoverButton").Press();
    EXPECT_TRUE(world.IsShown("ParentalGate"));
    // Covers the dialog presses on the way here as well as Discover: none of them may have opened
    // a page.
    EXPECT_TRUE(Opened().empty());
    Choice(true).Press();
    EXPECT_EQ(Opened(), std::vector<std::string> { GB::G_SisterAppStoreURL });
}

TEST_F(ParentalGateTest, TheQuestionIsASumInWordsOfTheInterfaceLanguageAndChangesEachTime)
{
    world.ButtonAt("ThemeScreen/TestMarkersButton").Press();
    auto question = [&] {
        return world.ObjectAt("ParentalGate/Card/Question").GetComponent<engine::Label>()->Text();
    };
    const std::string english = question();
    // An empty text has no digits either, so the check after this one is needed to prove that
    // there is a question at all.
    EXPECT_EQ(english.find_first_of("0123456789"), std::string::npos) << english;
    EXPECT_FALSE(english.empty());
    const int firstSum = Gate().Sum();
    int sameSums = 0;
    // Two random sums may coincide by chance, so up to three repeats in four reopenings are
    // accepted; four repeats fail.
    for (int i = 0; i < 4; ++i)
    {
        world.ButtonAt("ParentalGate/Card/CloseButton").Press();
        world.ButtonAt("ThemeScreen/TestMarkersButton").Press();
        sameSums += Gate().Sum() == firstSum ? 1 : 0;
        // The sum must appear exactly once among the choices, or a button taken for wrong could
        // also be right.
        EXPECT_EQ(std::count(Gate().Choices().begin(), Gate().Choices().end(), Gate().Sum()), 1);
    }
    EXPECT_LT(sameSums, 4) << "the question changes";
    GB::G_Lang = LanguageType::French;
    // The gate is still open from the loop's last turn, so this retranslates a question on
    // display. The language must be set first, as LangSelect takes no argument.
    Gate().LangSelect();
    EXPECT_NE(question(), english);
    EXPECT_EQ(question().find_first_of("0123456789"), std::string::npos) << question();
}

TEST_F(ParentalGateTest, TheAccountIsDeletedOnlyAfterTheRightAnswer)
{
    auto& server = world.UseServer();
    server.SetReply("/Api/delUser", 200, R"({"errcode":0,"errmsg":"ok"})");
    // Differs from the default profile, so the comparison at the end proves that the selection was
    // really reset.
    GB::G_SelectedProfile = Profile(Profile_Character::King, 2, "Leo", true, 1, 2, 1, 1, 1, 1);
    world.ButtonAt("ThemeScreen/DeleteAccountButton").Press();
    world.ButtonAt("DeleteAccountMsg/Card/ConfirmButton").Press();
    EXPECT_TRUE(world.IsShown("ParentalGate"));
    Choice(false).Press();
    // A few frames give a deletion started by mistake the time to show itself before the checks.
    world.World().Play(5);
    EXPECT_TRUE(GB::Prefs().HasKey("Email")) << "nothing removed after a wrong answer";
    EXPECT_EQ(server.RequestCount(), 0u);

    world.ButtonAt("ThemeScreen/DeleteAccountButton").Press();
    world.ButtonAt("DeleteAccountMsg/Card/ConfirmButton").Press();
    Choice(true).Press();
    ASSERT_TRUE(world.PlayUntil([&] { return world.ActiveScene() == "02-Login"; }));
    EXPECT_EQ(server.Requests().at(0).path, "/Api/delUser");
    EXPECT_FALSE(GB::Prefs().HasKey("Email")) << "forgotten once the server has deleted it";
    EXPECT_EQ(GB::G_SelectedProfile, Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1))
        << "no child of the deleted account plays on";
}

TEST_F(ParentalGateTest, ARefusedDeletionKeepsTheAccountAndItsSignInAndSaysSo)
{
    auto& server = world.UseServer();
    server.SetReply("/Api/delUser", 200, R"({"errcode":3,"errmsg":"not now"})");
    const std::string email = GB::Prefs().GetText("Email", "");
    // An empty address would equal the fallback of the later GetText, and the check that it was
    // kept would prove nothing.
    ASSERT_FALSE(email.empty());
    ASSERT_TRUE(GB::Credentials().Set("Password", "secret-7").IsOk());
    GB::G_Profiles = { Profile(Profile_Character::King, 2, "Leo", true, 1, 2, 1, 1, 1, 1) };
    world.ButtonAt("ThemeScreen/DeleteAccountButton").Press();
    world.ButtonAt("DeleteAccountMsg/Card/ConfirmButton").Press();
    Choice(true).Press();
    ASSERT_TRUE(world.PlayUntil([&] { return world.IsShown("Notice"); }));
    EXPECT_EQ(world.ObjectAt("Notice/Text").GetComponent<engine::Label>()->Text(),
              MenuWorld::Text("del_account_failed"));
    EXPECT_EQ(server.RequestCount(), 1u);
    // The refusal is already on screen; another second lets a late scene change or a late wipe
    // show up.
    world.World().PlaySeconds(1);
    EXPECT_EQ(world.ActiveScene(), "03-Main") << "the parent stays in the menu";
    EXPECT_EQ(GB::Prefs().GetText("Email", ""), email);
    EXPECT_EQ(GB::Credentials().Get("Password"), "secret-7") << "the stored sign-in is kept";
    EXPECT_EQ(GB::G_Profiles.size(), 1u) << "and the profiles";
}

TEST(ParentalGateSetting, WithTheSettingOffThePagesOpenAtOnce)
{
    MenuWorld world;
    GB::G_ParentalGate = false;
    world.EnterMenu();
    world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
    world.ButtonAt("ThemeScreen/TestMarkersButton").Press();
    EXPECT_FALSE(world.IsShown("ParentalGate"));
    EXPECT_EQ(world.World().OpenedUrls(), std::vector<std::string> { GB::G_TestImageURL });
}

TEST(ParentalGateSetting, OnWithoutASettingAndOnlyFalseTurnsItOff)
{
    engine::testing::TempFolder folder("gate-settings");
    // The folder is still empty here, so a missing settings.json leaves the gate on.
    EXPECT_TRUE(AppSettings::Load(folder.Path().string()).parentalGate);
    EXPECT_TRUE(AppSettings {}.parentalGate);
    // The boolean false and the text "false" both turn the gate off. Other text, the number 0 and
    // an absent key leave it on, so 0 does not count as false.
    for (const auto& [text, on] :
         { std::pair { R"({ "ParentalGate": true })", true },
           std::pair { R"({ "ParentalGate": false })", false },
           std::pair { R"({ "ParentalGate": "false" })", false },
           std::pair { R"({ "ParentalGate": "yes" })", true }, std::pair { R"({ "ParentalGate": 0 })", true },
           std::pair { R"({ "BasicURL": "https://example.org/Api/" })", true } })
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load reads it. Opening also truncates, so no case sees the previous one's text.
        std::ofstream(folder / "settings.json") << text;
        EXPECT_EQ(AppSettings::Load(folder.Path().string()).parentalGate, on) << text;
    }
}

} // namespace
