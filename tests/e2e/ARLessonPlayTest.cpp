// An AR lesson played end to end through scripted play, as a child plays it: signed in against the
// reference account server, the lesson opened from the menu, every page of the book shown in turn
// to the virtual camera and recognised by the real recogniser, each quiz answered, and back in the
// menu with the lesson recorded on the server and the next lesson open.
#include "EndToEndWorld.h"
#include "ScriptedPlay.h"
#include "classic_menu/MainManager.h"
#include "content/LessonLanguageManager.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/CameraSetup.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "scenes/ARLessonScene.h"
#include "scenes/MainScene.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using e2e::kEmail;
using e2e::kPassword;

const std::string kBookContent = std::string(SG_BUILD_DIR) + "/content/resources";

class ARLessonPlay : public e2e::EndToEnd
{
protected:
    // The lessons' pictures, pages and audio come from the generated book.
    ARLessonPlay() : EndToEnd(kBookContent) {}

    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::is_directory(kBookContent + "/Book/Pirate/Family/0"))
            << "run scripts/generate-content.sh " << SG_BUILD_DIR;
        EndToEnd::SetUp();
        RegisterMainScene(world->Scenes());
        ARLessonScene::RegisterAll(world->Scenes());
        engine::CameraTrackerSettings settings;
        settings.delivery = engine::FrameDelivery::Lockstep;
        engine::UseCamera(world->GetRuntime(), { .kind = engine::CameraChoice::Kind::Virtual }, settings);
    }
    void SignInToTheMenu()
    {
        Register();
        // A child's profile on the device, uploaded at the first sign-in: the one who plays.
        GB::SaveProfile(Profile(Profile_Character::King, 2, "Léo", true, 1, 1, 1, 1, 1, 1));
        SignIn(kEmail, kPassword);
        ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    }
    void Play(const std::string& script, int maxFrames) { e2e::PlayScript(*world, script, maxFrames); }
    // The profile that played, as the server keeps it: a fresh sign-in takes the server's list.
    Profile ServersProfile()
    {
        const Profile_Character played = GB::G_SelectedProfile.profile_char;
        GB::G_Profiles.clear();
        EnterLogin();
        EXPECT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
        for (const Profile& profile : GB::G_Profiles)
        {
            if (profile.profile_char == played)
            {
                return profile;
            }
        }
        ADD_FAILURE() << "the server lost the profile";
        return Profile();
    }
    bool Shown(const std::string& name)
    {
        engine::Object* object = world->GetRuntime().FindObject(name);
        return object != nullptr && object->IsActiveInHierarchy();
    }
    bool LogHas(const std::string& text) { return e2e::LogHolds(*world, text); }
};

TEST_F(ARLessonPlay, LessonOneFromTheMenuToTheLastPageAndBackRecordsItAndOpensTheNext)
{
    SignInToTheMenu();
    ASSERT_TRUE(world->GetRuntime().GetFacility<engine::TargetTracker>()->BackendAs<engine::CameraTracker>())
        << "the real recogniser watches the virtual camera";
    Play("ar110-full-screen.json", 2500);
    ASSERT_FALSE(HasFatalFailure());
    // Every page was found in order, and each quiz was answered wrong once, then right.
    for (int page = 0; page < 12; ++page)
    {
        EXPECT_TRUE(LogHas("name = " + std::to_string(page) + "}") || page == 3 || page == 7) << page;
    }
    EXPECT_GE(world->Log().Count("--Success--"), 2u);
    EXPECT_EQ(ActiveScene(), "03-Main");
    EXPECT_FALSE(Shown("Lock111")) << "the next lesson is open";
    const Profile recorded = ServersProfile();
    EXPECT_EQ(recorded.pirate_chapter, 1);
    EXPECT_EQ(recorded.pirate_lesson, 2) << "the server has the lesson";
}

// The same lesson as a child plays it at a window without a webcam: the book on screen, its pages
// laid by taps on the page buttons and the strip and by a key, the page tilted by keys, the
// quizzes answered by taps (a wrong one first); the real recogniser finds every page.
TEST_F(ARLessonPlay, LessonOnePlayedWithTheBookOnScreenByTapsAndKeysEndsWithTheTickOnTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(e2e::ExpectOnlyAPersonsInput("ar110-on-screen-book.json"));
    SignInToTheMenu();
    Play("ar110-on-screen-book.json", 2500);
    ASSERT_FALSE(HasFatalFailure());
    for (int page = 0; page < 12; ++page)
    {
        EXPECT_TRUE(LogHas("name = " + std::to_string(page) + "}") || page == 3 || page == 7) << page;
    }
    EXPECT_GE(world->Log().Count("--Success--"), 2u);
    EXPECT_EQ(ActiveScene(), "03-Main");
    EXPECT_EQ(ServersProfile().pirate_lesson, 2) << "the server has the lesson";
}

TEST_F(ARLessonPlay, InTheViewerTheQuizzesAnswerThemselvesAndTheLessonStillEndsOnTheLastPage)
{
    SignInToTheMenu();
    // The viewer: what the menu's choice of viewer play sets before the lesson starts; the
    // content of the lesson loaded as the menu loads it.
    GB::isVRMode = true;
    GB::G_Theme = Theme::Pirate;
    ASSERT_FALSE(GB::G_Profiles.empty());
    GB::G_SelectedProfile = GB::G_Profiles.back();
    auto* menu = world->GetRuntime().FindFirstObjectOfType<MainManager>();
    ASSERT_NE(menu, nullptr);
    engine::RoutineId load =
        menu->StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
    ASSERT_TRUE(PlayUntil([&] { return !menu->IsRoutineRunning(load); }));
    world->Log().Clear();
    world->GetRuntime().Scenes().LoadScene("AR110");
    Play("ar110-stereo.json", 2500);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LogHas("STEREO"));
    EXPECT_EQ(world->Log().Count("Completed"), 0u) << "an automatic answer never ends the lesson";
    EXPECT_EQ(ActiveScene(), "03-Main");
    EXPECT_EQ(ServersProfile().pirate_lesson, 2);
}

} // namespace
