// The classic road against the reference account server: register, sign in, make two profiles in
// the menu, pick one, play a lesson (a stand-in lesson scene that ends through the real completion
// object) and come back with the lesson ticked and the next one open, the server holding the
// progress; and the same lesson ending while the server is down, its progress reaching the server
// at the next sign-in, once.
#include "EndToEndWorld.h"
#include "account/AccountClient.h"
#include "ar/UnlockLesson.h"
#include "classic_menu/MainManager.h"
#include "classic_menu/UnlockManager.h"
#include "core/PendingProgress.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "scenes/MainScene.h"

#include <gtest/gtest.h>

namespace {

using e2e::kEmail;

constexpr const char* kItems = "ProfileSel/ListArea/Viewport/Items";
constexpr const char* kFamily = "LessonObj/PirateMap/ChapterView/Content/Chapter1";

// What a lesson scene does when its last page is done: records the lesson under the scene's own
// theme and ends the lesson, both through the completion object.
class StandInLesson : public engine::Component
{
public:
    void LastPageDone()
    {
        UnlockLesson& completion = *GetComponent<UnlockLesson>();
        completion.UpdateLessonData(completion.theme);
        completion.Complete(&GetObject());
    }
};

engine::Routine FetchProfiles(std::string email, ProfileListOutcome* outcome)
{
    co_await AccountClient::GetProfiles(std::move(email), *outcome);
}

class MenuRoad : public e2e::EndToEnd
{
protected:
    // The lesson content comes from the generated book.
    MenuRoad() : EndToEnd(std::string(SG_BUILD_DIR) + "/content/resources") {}

    void SetUp() override
    {
        EndToEnd::SetUp();
        RegisterMainScene(world->Scenes());
        world->Scenes().Register("AR110", [](engine::Scene& scene) {
            engine::Object& lesson = scene.CreateObject("Lesson");
            lesson.AddComponent<UnlockLesson>();
            lesson.AddComponent<StandInLesson>();
        });
    }

    engine::Object& At(std::string_view path)
    {
        engine::Object* object = world->GetRuntime().FindObject("Canvas")->FindChild(path);
        if (object == nullptr)
        {
            throw std::logic_error("no object at Canvas/" + std::string(path));
        }
        return *object;
    }
    void Press(std::string_view path)
    {
        engine::Button* button = At(path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(At(path).IsActiveInHierarchy()) << path << " is not on screen";
        button->Press();
    }
    bool IsShown(std::string_view path) { return At(path).IsActiveInHierarchy(); }

    // Registers, signs in and waits for the menu with its list built.
    void SignInToTheMenu()
    {
        Register();
        SignIn(kEmail, e2e::kPassword);
        ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
        world->PlaySeconds(0.2);
        Press("TalvoraWin/Card/ContinueButton");
    }
    // Through the creation screen, waiting for the server's answer.
    void CreateProfile(const std::string& name, int picture)
    {
        const size_t before = GB::G_Profiles.size();
        Press("ProfileSel/NewProfileButton");
        world->Play(1);
        At("ProfileAdd/Card/NameInput").GetComponent<engine::InputField>()->SetText(name);
        Press("ProfileAdd/Card/Characters/Character" + std::to_string(picture));
        Press("ProfileAdd/Card/ContinueButton");
        Press("ProfileAdd/ProfileAddMsg/Card/PlayButton");
        ASSERT_EQ(GB::G_Profiles.size(), before + 1);
        auto* forms = world->GetRuntime().GetFacility<engine::FormRequests>();
        ASSERT_TRUE(PlayUntil([&] { return forms->InFlightCount() == 0; }));
        world->PlaySeconds(0.2);
    }
    // Selects the listed profile, goes on to the themes and opens the Pirate map.
    void ChooseProfileAndPirateTheme(size_t item)
    {
        At(kItems).Child(item).GetComponent<engine::Button>()->Press();
        Press("ProfileSelectMsg/Card/PlayButton");
        Press("ThemeScreen/PirateTheme");
        world->Play(1);
    }
    // The first Pirate lesson in AR, through its tutorial, into the stand-in lesson scene.
    StandInLesson& PlayFirstPirateLesson()
    {
        Press(std::string(kFamily) + "/Lesson110");
        Press("ReadyLessonDialog/Card/ARButton");
        Press("ReadyLessonDialog/Card/ContinueButton");
        Press("ARTutorial/Card/PlayButton");
        EXPECT_TRUE(PlayUntil([&] { return ActiveScene() == "AR110"; }));
        world->Play(1);
        return *world->GetRuntime().FindFirstObjectOfType<StandInLesson>();
    }
    // The profiles the server holds for the account.
    std::vector<Profile> ServerProfiles()
    {
        ProfileListOutcome outcome;
        world->GetRuntime().FindFirstObjectOfType<MainManager>()->StartRoutine(
            FetchProfiles(kEmail, &outcome));
        EXPECT_TRUE(PlayUntil([&] { return outcome.judgement != ReplyJudgement::Pending; }));
        EXPECT_TRUE(outcome.IsSuccess());
        return outcome.info;
    }
    static const Profile* InSlot(const std::vector<Profile>& profiles, Profile_Character slot)
    {
        for (const Profile& profile : profiles)
        {
            if (profile.profile_char == slot)
            {
                return &profile;
            }
        }
        return nullptr;
    }
    // Lesson 110 ticked, 111 open, 112 still locked.
    void ExpectFirstLessonTickedAndTheNextOpen()
    {
        EXPECT_TRUE(IsShown("LessonObj/PirateMap"));
        EXPECT_TRUE(IsShown(std::string(kFamily) + "/Lesson110/Tick"));
        EXPECT_FALSE(IsShown(std::string(kFamily) + "/Lock111"));
        EXPECT_FALSE(IsShown(std::string(kFamily) + "/Lesson111/Tick"));
        EXPECT_TRUE(IsShown(std::string(kFamily) + "/Lock112"));
    }
};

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
    EXPECT_EQ(*InSlot(held, Profile_Character::Mermaid),
              Profile(Profile_Character::Mermaid, 0, "Mia", true, 1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(PendingProgress::Find(kEmail, Profile_Character::Prate_Baby)) << "nothing left to send";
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
    EXPECT_EQ(InSlot(before, Profile_Character::Prate_Baby)->pirate_lesson, 1) << "not there yet";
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
    EXPECT_EQ(InSlot(GB::G_Profiles, Profile_Character::Prate_Baby)->pirate_lesson, 2);
    world->Log().Clear();
    world->Load(SceneNames::kMain);
    PlayUntil([] { return false; }, 30);
    EXPECT_FALSE(HasLineStarting("Sending the kept progress"))
        << ::testing::PrintToString(world->Log().Texts());
}

} // namespace
