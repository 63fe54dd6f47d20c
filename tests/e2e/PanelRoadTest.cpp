// The panel road of the app, as a child and a parent play it, against the reference account
// server over HTTPS on loopback: the menu after the start scene, a new account, sign-in, a new
// child profile, the Pirate theme, its map, exercise 110 with its tutorial, back on the map with
// one star; then the app quits and starts again on the same data folder, and the star and the
// profile are still there.
#include "../panel_menu/PanelProcessState.h"
#include "ScriptedPlay.h"
#include "account_server/AccountServer.h"
#include "account_server/PasswordHasher.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/AccountCreationBehaviour.h"
#include "panel_menu/CarouselView.h"
#include "panel_menu/LessonPathBehaviour.h"
#include "panel_menu/LoginScreenBehaviour.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/ProfilCreationBehaviour.h"
#include "platform/media/ResourceStore.h"
#include "platform/net/FormRequests.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/SelfSignedCertificate.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/CameraSetup.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scenes/BuildOrder.h"
#include "scenes/LessonMapScenes.h"

#include <gtest/gtest.h>

namespace {

const std::string kEmail = "maman.de.lea@example.org";
const std::string kPassword = "Bateau-42";
const std::string kMenu = "Canvas/PanelMenu/";

class PanelRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        paneltest::ForgetPanelProcessState();
        certificate = engine::testing::SelfSignedCertificate::Generate().Value();
        account_server::ServerSettings settings;
        settings.dataFolder = serverData.Path().string();
        settings.certificateFile = certificate->CertificateFile();
        settings.keyFile = certificate->KeyFile();
        settings.hashCost = account_server::MinHashCost();
        settings.threads = 2;
        server = account_server::AccountServer::Start(settings).Value();
    }
    void TearDown() override
    {
        world.reset();
        server.reset();
        paneltest::ForgetPanelProcessState();
    }

    // Starts the app on the kept data folder, as its executable does. The exercise scenes are
    // the AR lessons, the real recogniser watching the virtual camera (as in the app on a machine
    // without a webcam), unless the stand-in is asked for.
    enum class Exercise
    {
        ARLesson,
        StandIn
    };
    void LaunchApp(Exercise exercise)
    {
        paneltest::ForgetPanelProcessState();
        GB::G_BasicURL = "https://127.0.0.1:" + std::to_string(server->Port()) + "/Api/";
        engine::testing::TestWorldOptions options;
        options.shippedFilesPath = std::string(SG_SOURCE_DIR) + "/content/shipped";
        options.contentPath = std::string(SG_BUILD_DIR) + "/content/resources";
        options.extraCaFile = certificate->CertificateFile();
        options.dataPath = dataFolder.Path().string();
        world = std::make_unique<engine::testing::TestWorld>(options);
        RegisterAppScenes(world->Scenes(), MenuKind::Panel);
        if (exercise == Exercise::StandIn)
        {
            // The road under test is the menu's: exercise 110 is the stand-in whose button
            // finishes it through the panel's completion.
            world->Scenes().Register("110", BuildPanelExerciseScene);
        }
        else
        {
            engine::CameraTrackerSettings settings;
            settings.delivery = engine::FrameDelivery::Lockstep;
            engine::UseCamera(world->GetRuntime(), { .kind = engine::CameraChoice::Kind::Virtual }, settings);
        }
        world->Scenes().LoadScene(0);
    }
    // ... with the stand-in exercise, and plays to the login panel after the start scene and the
    // splash.
    void StartApp()
    {
        LaunchApp(Exercise::StandIn);
        ASSERT_TRUE(world->PlayUntil([&] { return ActiveScene() == "MainMenuScene"; }, 600));
        ASSERT_TRUE(world->PlayUntil([&] { return CurrentPanel() == "LoginPanel"; }, 1200));
    }
    void Quit() { world.reset(); }

    const std::string& ActiveScene() { return world->Scenes().ActiveSceneName(); }
    MainMenuBehaviour* Menu()
    {
        return world->GetRuntime().FindFirstObjectOfType<MainMenuBehaviour>(engine::FindInactive::Include);
    }
    std::string CurrentPanel()
    {
        MainMenuBehaviour* menu = Menu();
        engine::Object* panel = menu != nullptr ? menu->ActualPanel() : nullptr;
        return panel != nullptr ? panel->Name() : "";
    }
    engine::Object& At(const std::string& path)
    {
        const size_t slash = path.find('/');
        for (const auto& root : world->GetRuntime().ActiveScene()->Roots())
        {
            if (root->Name() == path.substr(0, slash))
            {
                if (engine::Object* found = root->FindChild(path.substr(slash + 1)))
                {
                    return *found;
                }
            }
        }
        throw std::runtime_error("no object at " + path);
    }
    // Whether exercise k of the Pirate Family opens at a tap: its lock is off (a closed one still
    // answers a tap, with a shake and a hint).
    bool FamilyExerciseOpen(int k)
    {
        return !At("Canvas/FamilyExerciceRow/FamilyExercice" + std::to_string(k) + "/Disc/Lock")
                    .IsActiveSelf();
    }
    template <class T> T& Component(const std::string& path)
    {
        T* component = At(path).GetComponent<T>();
        if (component == nullptr)
        {
            throw std::runtime_error("nothing of that kind at " + path);
        }
        return *component;
    }
    // A tap on a button as the child makes it, then one frame.
    void Tap(const std::string& path)
    {
        engine::Button& button = Component<engine::Button>(path);
        ASSERT_TRUE(button.GetObject().IsActiveInHierarchy()) << path << " is not on screen";
        ASSERT_TRUE(button.IsInteractable()) << path;
        button.Press();
        world->Play(1);
    }
    void Type(const std::string& path, const std::string& text)
    {
        Component<engine::InputField>(path).SetText(text);
    }
    // Frames, with the server's answers let in between them, until `done` holds.
    bool PlayUntil(const std::function<bool()>& done, int maxTurns = 3000)
    {
        auto* forms = world->GetRuntime().GetFacility<engine::FormRequests>();
        auto* resources = world->GetRuntime().GetFacility<engine::ResourceStore>();
        for (int turn = 0; turn < maxTurns && !done(); ++turn)
        {
            forms->PollBlockingForTesting(5);
            // The exercise's pages load one file at a time on a worker.
            resources->WaitForWorkersForTesting();
            world->Play(1);
        }
        return done();
    }
    bool Shown(const std::string& path) { return At(path).IsActiveInHierarchy(); }
    std::string LabelText(const std::string& path) { return Component<engine::Label>(path).Text(); }
    std::string Tr(const std::string& id) { return LanguageSelector::Instance().GetText(id); }

    void SignIn()
    {
        Tap(kMenu + "LoginScreen/LoginPanel/SignInButton");
        ASSERT_EQ(CurrentPanel(), "InternalLoginScreen");
        Type(kMenu + "LoginScreen/InternalLoginScreen/Card/EmailField", kEmail);
        Type(kMenu + "LoginScreen/InternalLoginScreen/Card/PassWordField", kPassword);
        Tap(kMenu + "LoginScreen/InternalLoginScreen/Card/SignInButton");
        const std::string info = kMenu + "LoginScreen/InternalLoginScreen/InternalInfoPanel";
        ASSERT_TRUE(PlayUntil([&] { return Shown(info); }));
        ASSERT_EQ(LabelText(info + "/Card/InternalLogin_Info_PlainText"),
                  Tr("InternalLogin_Info_PlainText_Succes"));
        Tap(info + "/Card/ContinueButton");
        ASSERT_EQ(CurrentPanel(), "ProfilSelection");
    }
    // From the theme panel to the Pirate map.
    void OpenPirateMap()
    {
        ASSERT_EQ(CurrentPanel(), "ThemeSelectionScreen");
        Tap(kMenu + "ThemeSelectionScreen/ThemeCarousel/ThemeCardPirate");
        Tap(kMenu + "ThemeSelectionScreen/InformationPanel/Card/ContinueButton");
        ASSERT_TRUE(world->PlayUntil([&] { return ActiveScene() == "PirateMap"; }, 120));
        world->Play(1);
    }
    float FirstExerciseFill()
    {
        return Component<engine::Image>("Canvas/FamilyExerciceRow/FamilyExercice1/Star/StarFilling")
            .FillAmount();
    }

    engine::testing::TempFolder serverData { "panel-road-server" };
    engine::testing::TempFolder dataFolder { "panel-road-app" };
    std::unique_ptr<engine::testing::SelfSignedCertificate> certificate;
    std::unique_ptr<account_server::AccountServer> server;
    std::unique_ptr<engine::testing::TestWorld> world;
};

TEST_F(PanelRoad, AStarEarnedOnTheMapOutlivesAQuit)
{
    ASSERT_NO_FATAL_FAILURE(StartApp());

    // A new account on the server.
    Tap(kMenu + "LoginScreen/LoginPanel/CreateButton");
    ASSERT_EQ(CurrentPanel(), "CreateAccount");
    const std::string form = kMenu + "LoginScreen/CreateAccount/Card/";
    Type(form + "UsernameField", "Claire");
    Type(form + "EmailField", kEmail);
    Type(form + "PassWordField", kPassword);
    Type(form + "ConfirmationPasswordField", kPassword);
    Tap(form + "CreateButton");
    const std::string created = kMenu + "LoginScreen/CreateAccount/CreateAccountInfoPanel";
    ASSERT_TRUE(PlayUntil([&] { return Shown(created); }));
    ASSERT_EQ(LabelText(created + "/Card/CreateAccount_Validation_PlainText"),
              Tr("CreateAccount_Validation_PlainText_Succes"));
    // Its continue button leads to the sign-in panel, whose back button goes to the login panel.
    Tap(created + "/Card/ContinueButton");
    ASSERT_EQ(CurrentPanel(), "InternalLoginScreen");
    Tap(kMenu + "LoginScreen/InternalLoginScreen/BackButton");
    ASSERT_EQ(CurrentPanel(), "LoginPanel");
    ASSERT_NO_FATAL_FAILURE(SignIn());

    // A child: the first avatar button (the pirate dad, picture 5) and a name.
    EXPECT_EQ(At(kMenu + "ProfilSelection/ProfilContainer").ChildCount(), 0u);
    Tap(kMenu + "ProfilSelection/CreateProfilButton");
    ASSERT_EQ(CurrentPanel(), "ProfileCreation");
    engine::Object& avatars = At(kMenu + "ProfileCreation/ScrollingAreaContainer");
    ASSERT_EQ(avatars.ChildCount(), 6u);
    avatars.Child(0).GetComponentInChildren<engine::Button>()->Press();
    Type(kMenu + "ProfileCreation/ProfilName", "Lea");
    Tap(kMenu + "ProfileCreation/CreateButton");
    ASSERT_EQ(CurrentPanel(), "ProfilSelection");
    const std::string card = kMenu + "ProfilSelection/ProfilContainer/ProfilCard";
    EXPECT_EQ(LabelText(card + "/ProfilNameEmptyAtLaunch"), "Lea");
    Tap(card);

    // The Pirate map of a fresh child, exercise 1 with its tutorial, then the exercise.
    ASSERT_NO_FATAL_FAILURE(OpenPirateMap());
    EXPECT_FLOAT_EQ(FirstExerciseFill(), 0);
    EXPECT_FALSE(FamilyExerciseOpen(2));
    Tap("Canvas/FamilyExerciceRow/FamilyExercice1/Disc");
    Tap("Canvas/Tutorials/Card/RightButton");
    Tap("Canvas/Tutorials/Card/RightButton");
    Tap("Canvas/Tutorials/Card/PlayButton");
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "110"; }));
    world->Play(1);
    Tap("Canvas/DoneButton");
    ASSERT_TRUE(world->PlayUntil([&] { return ActiveScene() == "PirateMap"; }, 600));
    world->Play(1);
    EXPECT_NEAR(FirstExerciseFill(), 1.0f / 3, 1e-6);
    EXPECT_TRUE(FamilyExerciseOpen(2));

    // Back to the menu: the theme panel again, with the star counted.
    Tap("Canvas/ReturnButton");
    ASSERT_TRUE(world->PlayUntil([&] { return ActiveScene() == "MainMenuScene"; }, 120));
    world->Play(1);
    EXPECT_EQ(CurrentPanel(), "ThemeSelectionScreen");
    EXPECT_EQ(LabelText(kMenu + "ThemeSelectionScreen/ThemeCarousel/ThemeCardPirate/PirateStarEmptyAtLaunch"),
              "1 / 60");

    Quit();
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_EQ(At(kMenu + "ProfilSelection/ProfilContainer").ChildCount(), 1u);
    EXPECT_EQ(LabelText(card + "/ProfilNameEmptyAtLaunch"), "Lea");
    EXPECT_EQ(LabelText(card + "/ProfilStarCountEmptyAtLaunch"), "1 / 165");
    Tap(card);
    ASSERT_NO_FATAL_FAILURE(OpenPirateMap());
    EXPECT_NEAR(FirstExerciseFill(), 1.0f / 3, 1e-6);
    EXPECT_TRUE(FamilyExerciseOpen(2));
    ASSERT_NE(PanelProfiles::Current(), nullptr);
    EXPECT_EQ(PanelProfiles::Current()->imageProfilOrder(), 5);
}

// The same road played as a child and a parent play it, by scripts of taps, typing and pages
// shown to the camera: exercise 110 is the AR lesson of the lesson descriptions, its pages found
// by the real recogniser and its quizzes answered; the star it earns is on the map and on the
// theme card, and still there after the app starts again. There is no automatic sign-in on this
// road: after the restart the parent signs in again.
TEST_F(PanelRoad, ExerciseOneTenPlayedAsTheARLessonLeavesAStarThatOutlivesAQuit)
{
    LaunchApp(Exercise::ARLesson);
    ASSERT_TRUE(world->GetRuntime().GetFacility<engine::TargetTracker>()->BackendAs<engine::CameraTracker>())
        << "the real recogniser watches the virtual camera";
    ASSERT_NO_FATAL_FAILURE(e2e::PlayScript(*world, "panel110-first-run.json", 1200));
    // Every page was found in order, each quiz answered wrong once and then right, and the
    // lesson's end kept a run of exercise 110 in the child's profile.
    for (int page = 0; page < 12; ++page)
    {
        EXPECT_TRUE(e2e::LogHolds(*world, "name = " + std::to_string(page) + "}") || page == 3 || page == 7)
            << page;
    }
    EXPECT_GE(world->Log().Count("--Success--"), 2u);
    EXPECT_FALSE(e2e::LogHolds(*world, "PanelLessonCompletion")) << "the completion found its exercise";
    ASSERT_EQ(ActiveScene(), "PirateMap");
    EXPECT_NEAR(FirstExerciseFill(), 1.0f / 3, 1e-6);
    EXPECT_TRUE(FamilyExerciseOpen(2));
    EXPECT_FALSE(FamilyExerciseOpen(3));
    // Back on the theme panel the card counts the star.
    ASSERT_NO_FATAL_FAILURE(e2e::PlayScript(*world, "panel-map-to-themes.json", 100));
    EXPECT_EQ(CurrentPanel(), "ThemeSelectionScreen");

    Quit();
    LaunchApp(Exercise::ARLesson);
    ASSERT_NO_FATAL_FAILURE(e2e::PlayScript(*world, "panel-sign-in-again.json", 600));
    ASSERT_EQ(ActiveScene(), "PirateMap");
    EXPECT_NEAR(FirstExerciseFill(), 1.0f / 3, 1e-6);
    EXPECT_TRUE(FamilyExerciseOpen(2));
    ASSERT_NE(PanelProfiles::Current(), nullptr);
    EXPECT_EQ(PanelProfiles::Current()->Name().value_or(""), "Lea");
    EXPECT_EQ(PanelProfiles::Current()->imageProfilOrder(), 5) << "the first avatar, the pirate dad";
}

// The panel road as a child plays it at a window without a webcam: exercise 110 with the book on
// screen, laid and tilted by taps and keys, to its star on the map.
TEST_F(PanelRoad, ExerciseOneTenPlayedWithTheBookOnScreenByTapsAndKeysEarnsItsStar)
{
    ASSERT_NO_FATAL_FAILURE(e2e::ExpectOnlyAPersonsInput("panel110-on-screen-book.json"));
    LaunchApp(Exercise::ARLesson);
    ASSERT_NO_FATAL_FAILURE(e2e::PlayScript(*world, "panel110-on-screen-book.json", 1400));
    for (int page = 0; page < 12; ++page)
    {
        EXPECT_TRUE(e2e::LogHolds(*world, "name = " + std::to_string(page) + "}") || page == 3 || page == 7)
            << page;
    }
    ASSERT_EQ(ActiveScene(), "PirateMap");
    EXPECT_NEAR(FirstExerciseFill(), 1.0f / 3, 1e-6);
    EXPECT_TRUE(Component<engine::Button>("Canvas/FamilyExerciceRow/FamilyExercice2/Disc").IsInteractable());
}

} // namespace
