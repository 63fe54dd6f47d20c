#pragma once

// A headless app world against the reference account server, over HTTPS on loopback, both in one
// process: the login scene registered, a stand-in "03-Main" unless a test registers the real one.
#include "account_server/AccountServer.h"
#include "account_server/PasswordHasher.h"
#include "classic_menu/MenuCtrl.h"
#include "classic_menu/UIManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/net/FormRequests.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/SelfSignedCertificate.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "scenes/LoginScene.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace e2e {

inline const std::string kEmail = "zoë.núñez@exämple.org";
inline const std::string kPassword = "Pa55-word!";

// Owns the direct client calls a test makes, as a flow's component does.
class Caller : public engine::Component
{};

class EndToEnd : public ::testing::Test
{
protected:
    // The resource store serves `contentPath`: the authored texts unless a test needs the book.
    explicit EndToEnd(std::string contentPath = std::string(SG_SOURCE_DIR) + "/content/resources")
        : m_contentPath(std::move(contentPath))
    {}

    void SetUp() override
    {
        GB::ResetForNewRun();
        certificate = engine::testing::SelfSignedCertificate::Generate().Value();
        StartServer();
        engine::testing::TestWorldOptions options;
        options.contentPath = m_contentPath;
        options.extraCaFile = certificate->CertificateFile();
        world = std::make_unique<engine::testing::TestWorld>(options);
        RegisterLoginScene(world->Scenes());
        world->Scenes().Register(
            "03-Main", [](engine::Scene& scene) { scene.CreateObject("main").AddComponent<Caller>(); });
        // Not the first run: the language screen is not in the way.
        ASSERT_TRUE(Prefs().SetInt("LangSelectCount", 1));
    }
    void TearDown() override
    {
        world.reset();
        server.reset();
        GB::ResetForNewRun();
    }

    // A server on the same data folder (a restart keeps every account), at a new port.
    void StartServer()
    {
        account_server::ServerSettings settings;
        settings.dataFolder = serverData.Path().string();
        settings.certificateFile = certificate->CertificateFile();
        settings.keyFile = certificate->KeyFile();
        settings.hashCost = account_server::MinHashCost();
        settings.threads = 4;
        settings.sessionClock = [offset = sessionAge] {
            return account_server::SessionClock::now() + offset->load();
        };
        server = account_server::AccountServer::Start(settings).Value();
        GB::G_BasicURL = "https://127.0.0.1:" + std::to_string(server->Port()) + "/Api/";
    }

    engine::PreferenceStore& Prefs() { return *world->GetRuntime().GetFacility<engine::PreferenceStore>(); }
    engine::CredentialStore& Credentials()
    {
        return *world->GetRuntime().GetFacility<engine::CredentialStore>();
    }
    const std::string& ActiveScene() { return world->GetRuntime().Scenes().ActiveSceneName(); }
    UIManager& Requests() { return *world->GetRuntime().FindFirstObjectOfType<UIManager>(); }

    // Plays frames, letting the server's answers in between them, until `done` holds.
    bool PlayUntil(const std::function<bool()>& done, int maxTurns = 3000)
    {
        auto* forms = world->GetRuntime().GetFacility<engine::FormRequests>();
        for (int turn = 0; turn < maxTurns && !done(); ++turn)
        {
            forms->PollBlockingForTesting(5);
            world->Play(1);
        }
        return done();
    }
    void EnterLogin() { world->Load(SceneNames::kLogin); }
    void SignIn(const std::string& email, const std::string& password) { Requests().SignIn(email, password); }
    // The account holder's names, as the first profile takes them.
    std::string FirstProfileName()
    {
        return Prefs().GetText("FirstName", "") + " " + Prefs().GetText("LastName", "");
    }
    void Register()
    {
        EnterLogin();
        // As the user does it: fill the registration fields, leave each (its check runs), create.
        MenuCtrl& menu = *world->GetRuntime().FindFirstObjectOfType<MenuCtrl>();
        menu.SignUpFirstName->SetText("Zoë");
        menu.SignUpEmail->SetText(kEmail);
        menu.SignUpPass->SetText(kPassword);
        menu.SignUpConfirmPass->SetText(kPassword);
        menu.CheckSignUpEmailAddressValid();
        menu.CheckPasswordValid();
        menu.CheckConfirmPasswordValid();
        menu.OnClickSignUpBtn();
        ASSERT_TRUE(PlayUntil([&] { return HasLineStarting("RegisterUser -> Register Success"); }))
            << ::testing::PrintToString(world->Log().Texts());
    }
    bool HasLineStarting(const std::string& prefix)
    {
        for (const auto& line : world->Log().Texts())
        {
            if (line.starts_with(prefix))
            {
                return true;
            }
        }
        return false;
    }

    engine::testing::TempFolder serverData { "reference-server" };
    // How far the server's sessions are moved ahead of the clock.
    std::shared_ptr<std::atomic<account_server::SessionClock::duration>> sessionAge =
        std::make_shared<std::atomic<account_server::SessionClock::duration>>(
            account_server::SessionClock::duration::zero());
    std::unique_ptr<engine::testing::SelfSignedCertificate> certificate;
    std::unique_ptr<account_server::AccountServer> server;
    std::unique_ptr<engine::testing::TestWorld> world;

private:
    std::string m_contentPath;
};

} // namespace e2e
