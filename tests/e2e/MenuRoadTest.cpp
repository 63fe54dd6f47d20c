// The classic road against the reference account server: register, sign in, make two profiles in
// the menu, pick one, play a lesson (a stand-in lesson scene that ends through the real completion
// object) and come back with the lesson ticked and the next one open, the server holding the
// progress; and the same lesson ending while the server is down, its progress reaching the server
// at the next sign-in, once.
#include "MenuRoad.h"

#include "ScriptedPlay.h"
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using e2e::kEmail;
using e2e::kFamily;
using e2e::kItems;
using e2e::MenuRoad;
using e2e::StandInLesson;

TEST_F(MenuRoad, AFinishedLessonIsTickedOpensTheNextAndReachesTheServer)
{
    SignInToTheMenu();
    EXPECT_TRUE(IsShown("ProfileSel"));
    CreateProfile("Mia", 0);
    CreateProfile("Noé", 3);
    ASSERT_EQ(At(kItems).ChildCount(), 2u);
    ChooseProfileAndPirateTheme(1);
    ASSERT_EQ(GB::G_SelectedProfile.profile_name, "Noé");
    EXPECT_TRUE(IsShown(std::string(kFamily) + "/Lock111")) << "a new profile has one lesson open";

    PlayFirstPirateLesson().LastPageDone();
    // The server's answer opens the menu at once, before the 3 s of Complete.
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    world->Play(2);
    ExpectFirstLessonTickedAndTheNextOpen();

    const std::vector<Profile> held = ServerProfiles();
    ASSERT_EQ(held.size(), 2u);
    const Profile* noe = InSlot(held, Profile_Character::Prate_Baby);
    ASSERT_NE(noe, nullptr);
    EXPECT_EQ(*noe, Profile(Profile_Character::Prate_Baby, 3, "Noé", true, 1, 2, 1, 1, 1, 1));
    EXPECT_EQ(Slot(held, Profile_Character::Mermaid),
              Profile(Profile_Character::Mermaid, 0, "Mia", true, 1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(PendingProgress::Find(kEmail, Profile_Character::Prate_Baby)) << "nothing left to send";
}

// Signing out is for grown-ups: a person's clicks through the confirmation and the gate's
// question, answered as a parent reads it, before the login opens and the account is forgotten.
TEST_F(MenuRoad, SigningOutPassesTheParentalGateWithAPersonsClicks)
{
    SignInToTheMenu();
    CreateProfile("Mia", 0);
    ASSERT_NO_FATAL_FAILURE(e2e::PlayScript(*world, "menu-sign-out-through-the-gate.json", 900));
    EXPECT_EQ(ActiveScene(), "02-Login");
    EXPECT_FALSE(GB::Prefs().HasKey("Email"));
    EXPECT_TRUE(GB::G_Profiles.empty());
}

TEST_F(MenuRoad, ALessonFinishedWhileTheServerIsDownReachesItAtTheNextSignInOnce)
{
    SignInToTheMenu();
    CreateProfile("Mia", 0);
    CreateProfile("Noé", 3);
    ChooseProfileAndPirateTheme(1);
    StandInLesson& lesson = PlayFirstPirateLesson();
    server.reset();
    lesson.LastPageDone();
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    world->Play(2);
    ExpectFirstLessonTickedAndTheNextOpen();
    ASSERT_TRUE(PendingProgress::Find(kEmail, Profile_Character::Prate_Baby)) << "kept on the device";

    // The next run: the server is back, the app starts afresh and signs in by itself.
    GB::ResetForNewRun();
    StartServer();
    const std::vector<Profile> before = ServerProfiles();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(Slot(before, Profile_Character::Prate_Baby).pirate_lesson, 1) << "not there yet";
    world->Log().Clear();
    EnterLogin();
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    ASSERT_TRUE(PlayUntil([&] { return !PendingProgress::Find(kEmail, Profile_Character::Prate_Baby); }));
    const std::vector<Profile> after = ServerProfiles();
    const Profile* noe = InSlot(after, Profile_Character::Prate_Baby);
    ASSERT_NE(noe, nullptr);
    EXPECT_EQ(noe->pirate_chapter, 1);
    EXPECT_EQ(noe->pirate_lesson, 2);
    // The profile shown for it carries the kept progress, and a later visit sends nothing again.
    EXPECT_EQ(Slot(GB::G_Profiles, Profile_Character::Prate_Baby).pirate_lesson, 2);
    world->Log().Clear();
    world->Load(SceneNames::kMain);
    PlayUntil([] { return false; }, 30);
    EXPECT_FALSE(HasLineStarting("Sending the kept progress"))
        << ::testing::PrintToString(world->Log().Texts());
}

} // namespace
