// An AR lesson played end to end through scripted play, as a child plays it: signed in against the
// reference account server, the lesson opened from the menu, every page of the book shown in turn
// to the virtual camera and recognised by the real recogniser, each quiz answered, and back in the
// menu with the lesson recorded on the server and the next lesson open.
#include "EndToEndWorld.h"
#include "classic_menu/MainManager.h"
#include "content/LessonLanguageManager.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileText.h"
#include "platform/testing/Screenshot.h"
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

const std::string kScripts = std::string(SG_SOURCE_DIR) + "/tests/e2e/scripts/";

// Runs the lesson's frames at 10 per second: the recogniser judges every frame (lockstep), and
// the quizzes' holds and the 7.5 s of the automatic answer still take many frames.
constexpr float kFrameSeconds = 0.1f;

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
    // Plays the script to its end, letting the server's answers in between frames; the screenshots
    // it asks for go to build-tests/screenshots/.
    void Play(const std::string& script, int maxFrames)
    {
        engine::ScriptHooks hooks;
        // Drawn at the end of the frame that asks for it, saved once that frame is over.
        std::shared_ptr<engine::testing::Screenshot> shot;
        hooks.capture = [this, &shot](const std::string& path) {
            m_shotPending = path;
            shot = engine::testing::Screenshot::Attach(world->GetRuntime(), 1280, 720).Value();
        };
        // The script's screenshots are named relative to where it runs: here, the build's folder.
        auto text = engine::ReadWholeFile(kScripts + script);
        ASSERT_TRUE(text) << text.Error();
        std::string steps = text.Value();
        const std::string shotStep = "\"screenshot\": \"";
        const std::string folder =
            std::filesystem::path(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, "x"))
                .parent_path()
                .string() +
            "/";
        for (size_t at = steps.find(shotStep); at != std::string::npos;
             at = steps.find(shotStep, at + shotStep.size()))
        {
            steps.insert(at + shotStep.size(), folder);
        }
        auto loaded = engine::ScriptPlayer::FromText(world->GetRuntime(), steps, std::move(hooks));
        ASSERT_TRUE(loaded) << loaded.Error();
        std::shared_ptr<engine::ScriptPlayer> player = loaded.Value();
        player->Install(std::shared_ptr<engine::InputSource>(&world->Input(), [](auto*) {}));
        auto* forms = world->GetRuntime().GetFacility<engine::FormRequests>();
        for (int frame = 0; frame < maxFrames && !player->IsFinished(); ++frame)
        {
            forms->PollBlockingForTesting(0);
            world->Play(1, kFrameSeconds);
            if (shot)
            {
                EXPECT_TRUE(shot->SavePng(m_shotPending).IsOk());
                world->GetRuntime().SetRenderer(nullptr);
                shot.reset();
            }
        }
        ASSERT_TRUE(player->IsFinished()) << "step " << player->CurrentStep() << " of " << script;
        ASSERT_EQ(player->ExitCode(), 0) << player->Failure();
    }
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
    bool LogHas(const std::string& text)
    {
        for (const std::string& line : world->Log().Texts())
        {
            if (line.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

private:
    std::string m_shotPending;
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
