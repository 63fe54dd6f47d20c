#include "classic_menu/SplashManager.h"
#include "core/GB.h"
#include "localisation/LoginCS.h"
#include "platform/net/AppleSignIn.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/XRManagement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

using ::testing::ElementsAre;

// A Sign in with Apple service whose revocations the test triggers; delivered from Update.
class ScriptedAppleService : public engine::AppleSignInService
{
public:
    void SetCredentialsRevokedHandler(std::function<void(const std::string&)> handler) override
    {
        // Must have run before Update finds a pending text, because calling an empty std::function
        // throws std::bad_function_call.
        m_revoked = std::move(handler);
    }
    // Drops both callbacks, so a login through this service neither succeeds nor fails.
    void LoginWithAppleId(std::function<void(const Credential&)>,
                          std::function<void(const std::string&)>) override
    {}
    void Update() override
    {
        ++updates;
        // Delivers synchronously while iterating, so the handler must not add to
        // pendingRevocations: a push_back could invalidate the loop's iterators.
        for (const auto& text : pendingRevocations)
        {
            m_revoked(text);
        }
        // Without this the same revocation would be delivered again on the following Update.
        pendingRevocations.clear();
    }
    std::vector<std::string> pendingRevocations;
    // Counts calls even when nothing is pending, which lets a test see that the app is driving the
    // service.
    int updates { 0 };

private:
    std::function<void(const std::string&)> m_revoked;
};

class Marker : public engine::Component
{};

struct StartUpFixture : ::testing::Test
{
    std::unique_ptr<engine::testing::TestWorld> world;

    void SetUp() override
    {
        // Comes before the world is built, so nothing left in GB by an earlier test is there when
        // the first scene loads.
        GB::ResetForNewRun();
        world = std::make_unique<engine::testing::TestWorld>();
        // The order of registration matters to the tests that expect the next scene: 00-Start
        // leads to 02-Login, and 02-Login to 02b-Next. Keeping 02b-Next between the login and
        // 03-Main is what tells "next scene" apart from "main menu".
        auto& scenes = world->Scenes();
        scenes.Register("00-Start",
                        [](engine::Scene& s) { s.CreateObject("splash").AddComponent<SplashManager>(); });
        scenes.Register("02-Login",
                        [](engine::Scene& s) { s.CreateObject("login").AddComponent<LoginCS>(); });
        scenes.Register("02b-Next", [](engine::Scene& s) { s.CreateObject("next").AddComponent<Marker>(); });
        scenes.Register("03-Main", [](engine::Scene& s) { s.CreateObject("main").AddComponent<Marker>(); });
    }
    void TearDown() override
    {
        // The world goes first, while the GB state its components may use is still in place.
        world.reset();
        // A test's factory can capture that test's locals by reference, and those are already gone
        // here, so it must not stay installed for the next test.
        engine::AppleSignInPlatform::SetFactoryForTesting(nullptr);
        GB::ResetForNewRun();
    }
    engine::Runtime& Runtime() { return world->GetRuntime(); }
    engine::PreferenceStore& Prefs() { return *Runtime().GetFacility<engine::PreferenceStore>(); }
    const std::string& Active() { return Runtime().Scenes().ActiveSceneName(); }
};

TEST_F(StartUpFixture, StartSceneKeepsTheScreenAwakeStopsXrAndMovesOnAfterThreeSeconds)
{
    auto* xr = Runtime().GetFacility<engine::XRManagement>();
    auto init = xr->InitializeLoader();
    // Initialisation needs a frame to complete before the subsystems can start. The assertion
    // below then proves XR was running, so finding it stopped after the load is the scene's doing.
    world->Play(1);
    xr->StartSubsystems();
    ASSERT_TRUE(xr->IsRunning());

    world->Load("00-Start");
    EXPECT_FALSE(xr->IsRunning());
    EXPECT_FALSE(xr->HasActiveLoader());
    EXPECT_EQ(Runtime().GetScreen().SleepTimeout(), engine::Screen::kNeverSleep);
    EXPECT_FALSE(GB::AppleSignInService) << "not supported on this platform";

    // Brackets the three-second wait: nothing is logged at 2.95 s, and both lines are there at
    // 3.05 s.
    world->PlaySeconds(2.95);
    EXPECT_FALSE(world->Log().Contains("--- Start First Scene---"));
    world->PlaySeconds(0.1);
    // Keeps just the lines starting with dashes, so other logging can't disturb the check that
    // each of the two appears once and in this order.
    std::vector<std::string> lines;
    for (const auto& text : world->Log().Texts())
    {
        if (text.starts_with("---"))
        {
            lines.push_back(text);
        }
    }
    EXPECT_THAT(lines, ElementsAre("--- Start First Scene---", "--- End First Scene---"));
    // The scene change takes effect a frame after the closing line is logged.
    world->Play(1);
    EXPECT_EQ(Active(), "02-Login") << "the next scene of the build order";
}

TEST_F(StartUpFixture, RevokedCredentialsAfterASocialSignInRemoveTheKeysOfThatAddress)
{
    std::shared_ptr<ScriptedAppleService> service;
    // The factory leaves a second owner in `service`, giving the test a handle on the very object
    // the start scene receives.
    engine::AppleSignInPlatform::SetFactoryForTesting([&] {
        service = std::make_shared<ScriptedAppleService>();
        return service;
    });
    // A social sign-in made the address itself the e-mail key.
    GB::G_Email = "zoe@example.org";
    // Seven keys go in, one of them the address itself. Four must disappear and three, including
    // the literal "Email", must survive, so the removal can't be a blanket wipe.
    for (const std::string& key : { GB::AppleUserIdKey, GB::G_Email, GB::G_fname, GB::G_lastname,
                                    std::string("Email"), GB::G_AppleEmail, GB::G_AppleName })
    {
        ASSERT_TRUE(Prefs().SetText(key, "value of " + key));
    }
    ASSERT_TRUE(GB::Credentials().Set(GB::G_Password, "hunter2"));

    world->Load("00-Start");
    ASSERT_TRUE(service);
    world->Load("00-Start");
    EXPECT_EQ(GB::AppleSignInService, service) << "created once per run";
    // Only queued here; the handler runs when the next frame calls Update.
    service->pendingRevocations.push_back("user withdrew");
    world->Play(1);

    EXPECT_TRUE(world->Log().Contains(engine::Severity::Info, "Received revoked callback user withdrew"));
    // Spelled out rather than read from GB, whose values may have changed during the revocation.
    for (const std::string& gone : { std::string("AppleUserId"), std::string("zoe@example.org"),
                                     std::string("FirstName"), std::string("LastName") })
    {
        EXPECT_FALSE(Prefs().HasKey(gone)) << gone;
    }
    EXPECT_EQ(GB::Credentials().Get("Password"), "");
    for (const std::string& kept :
         { std::string("Email"), std::string("AppleEmail"), std::string("AppleName") })
    {
        EXPECT_TRUE(Prefs().HasKey(kept)) << kept;
    }
    EXPECT_GT(service->updates, 0);
}

// Gives StartXR a component to run on, in a scene that does not stop XR as the start scene does.
class XrHost : public engine::Component
{};

TEST_F(StartUpFixture, StartXrStartsTheSubsystemsOrLogsTheFailure)
{
    world->Scenes().Register("VR", [](engine::Scene& s) { s.CreateObject("vr").AddComponent<XrHost>(); });
    world->Load("VR");
    auto* xr = Runtime().GetFacility<engine::XRManagement>();
    auto* host = Runtime().FindFirstObjectOfType<XrHost>();
    host->StartRoutine(GB::StartXR());
    EXPECT_FALSE(xr->IsRunning()) << "initialisation completes on a later frame";
    world->Play(1);
    EXPECT_TRUE(xr->IsRunning());

    // Returns XR to a stopped state, so that the last expectation reflects the failed second start
    // and not the first one still running.
    GB::StopXR();
    xr->SetStereoAvailable(false);
    host->StartRoutine(GB::StartXR());
    world->Play(2);
    EXPECT_FALSE(xr->IsRunning());
    EXPECT_TRUE(world->Log().Contains(engine::Severity::Error, "Initializing XR Failed."));
}

TEST_F(StartUpFixture, SkippingLandsInTheMainMenuTwoSecondsLaterWhateverTheOrder)
{
    world->Load("02-Login");
    Runtime().FindFirstObjectOfType<LoginCS>()->SkipLogin();
    EXPECT_TRUE(GB::isSkipLogin);
    // 1.9 s is still inside the two-second wait, and a further 0.2 s passes it.
    world->PlaySeconds(1.9);
    EXPECT_EQ(Active(), "02-Login");
    world->PlaySeconds(0.2);
    EXPECT_EQ(Active(), "03-Main") << "not the next scene of the build order";
}

TEST_F(StartUpFixture, OnAndroidFromAnExpansionFileSkippingTakesTheNextScene)
{
    // Platform and data path are both set before the login scene loads; with neither changed, the
    // same skip ends in 03-Main.
    Runtime().GetApplication().SetPlatform(engine::PlatformKind::Android);
    Runtime().GetApplication().SetDataPath("/storage/obb/main.1.app.obb/files");
    world->Load("02-Login");
    Runtime().FindFirstObjectOfType<LoginCS>()->SkipLogin();
    world->PlaySeconds(2.1);
    EXPECT_EQ(Active(), "02b-Next");
}

TEST_F(StartUpFixture, EscapeQuitsAtOnceWhileTheSkipRoutineWaits)
{
    world->Load("02-Login");
    // Starts from the opposite setting, so the system setting found at the end must have been
    // restored by quitting.
    Runtime().GetScreen().SetSleepTimeout(engine::Screen::kNeverSleep);
    Runtime().FindFirstObjectOfType<LoginCS>()->SkipLogin();
    // Lets the skip routine get under way but stay within its two seconds, since the scene must
    // still be 02-Login at the end.
    world->Play(10);
    world->Input().TapKey(engine::Key::Escape);
    world->Play(1);
    EXPECT_TRUE(Runtime().GetApplication().IsQuitRequested());
    EXPECT_EQ(Runtime().GetScreen().SleepTimeout(), engine::Screen::kSystemSetting);
    EXPECT_EQ(Active(), "02-Login");
}

} // namespace

namespace {

// Uses its own world because the message is read back from that world's log. The name passed in
// already ends in an arrow and DebugLog adds its own, hence the doubled "-> ->" expected.
TEST(DebugLogTest, WritesTheFunctionNameAnArrowAndTheMessage)
{
    engine::testing::TestWorld world;
    GB::DebugLog("SignInUser ->", "login Error : Couldn't connect to server");
    EXPECT_TRUE(world.Log().Contains(engine::Severity::Info,
                                     "SignInUser -> -> login Error : Couldn't connect to server"));
}

} // namespace

namespace {

struct StoredLanguageCase
{
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    // Stored under "Language" before the start: a text, an int, or nothing.
    std::optional<std::string> text;
    std::optional<int32_t> number;
    LanguageType expected;
};

void PrintTo(const StoredLanguageCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds WithParamInterface rather than TestWithParam, since StartUpFixture already derives from
// Test and a second Test base would be ambiguous.
class StoredLanguage : public StartUpFixture, public ::testing::WithParamInterface<StoredLanguageCase>
{};

// The language screen stores its choice by name; a later run must start in it.
TEST_P(StoredLanguage, TheStartSceneTakesTheStoredInterfaceLanguage)
{
    const StoredLanguageCase& c = GetParam();
    if (c.text)
    {
        ASSERT_TRUE(Prefs().SetText("Language", *c.text));
    }
    if (c.number)
    {
        ASSERT_TRUE(Prefs().SetInt("Language", *c.number));
    }
    // Begins in a language other than the expected one, so a start scene that left G_Lang alone
    // would fail: expecting English starts from French, expecting French or Espanol starts from
    // English.
    GB::G_Lang = c.expected == LanguageType::English ? LanguageType::French : LanguageType::English;
    world->Load("00-Start");
    EXPECT_EQ(GB::G_Lang, c.expected);
}

// Only an exact language name selects that language. An absent key, "french" in lower case, the
// unknown "Spanish" and the integer 14 all end in English.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLanguage,
    ::testing::Values(StoredLanguageCase { "French", "French", std::nullopt, LanguageType::French },
                      StoredLanguageCase { "Espanol", "Espanol", std::nullopt, LanguageType::Espanol },
                      StoredLanguageCase { "English", "English", std::nullopt, LanguageType::English },
                      StoredLanguageCase { "Nothing", std::nullopt, std::nullopt, LanguageType::English },
                      StoredLanguageCase { "LowerCase", "french", std::nullopt, LanguageType::English },
                      StoredLanguageCase { "OtherName", "Spanish", std::nullopt, LanguageType::English },
                      StoredLanguageCase { "PanelCode", std::nullopt, 14, LanguageType::English }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
