#pragma once

// The classic road against the reference account server, as the road tests walk it: sign in,
// make profiles, pick one and a theme, start the first Pirate lesson, ask the server what it holds.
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
#include <stdexcept>
#include <string>

namespace e2e {

inline constexpr const char* kItems = "ProfileSel/ListArea/Viewport/Items";
inline constexpr const char* kFamily = "LessonObj/PirateMap/ChapterView/Content/Chapter1";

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

inline engine::Routine<> FetchProfiles(std::string email, ProfileListOutcome* outcome)
{
    *outcome = co_await AccountClient::GetProfiles(std::move(email));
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
    // The profile of the slot; a missing one ends the test (not the run).
    static const Profile& Slot(const std::vector<Profile>& profiles, Profile_Character slot)
    {
        const Profile* found = InSlot(profiles, slot);
        if (found == nullptr)
        {
            throw std::runtime_error("no profile in slot " + std::to_string(static_cast<int>(slot)));
        }
        return *found;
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

} // namespace e2e
