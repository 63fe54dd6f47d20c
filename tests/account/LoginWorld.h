#pragma once

#include "AccountWorld.h"
#include "classic_menu/MenuCtrl.h"
#include "classic_menu/UIManager.h"
#include "platform/net/AppleSignIn.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accounttest {

// The interface texts that ship with the app.
inline const std::string kShippedTexts = std::string(SG_SOURCE_DIR) + "/content/resources";

// Replies of the scripted server.
// An accepted sign-in of `email` with the password kReplyPassword.
std::string SignInReply(const std::string& email, const std::string& fname, const std::string& lname);
std::string ProgressReply(const ServerProgress& progress);
std::string ProfileListReply(const std::vector<Profile>& profiles);

// The world of AccountWorld with the shipped texts, the login scene "02-Login" and bare scenes
// after it in the build order ("03-Main" unless told otherwise). Nothing is loaded beyond
// AccountWorld's scene until EnterLogin.
class LoginWorld : public AccountWorld
{
public:
    explicit LoginWorld(const std::vector<std::string>& scenesAfterLogin = { "03-Main" });

    // Loads "02-Login" and plays the frame that applies the load and starts its components.
    void EnterLogin();
    // The scene's controllers; throw when the login scene is not loaded.
    MenuCtrl& Menu();
    UIManager& Requests();
    // A button of the canvas by its path below it ("LoginPanel/LoginButton"), active or not.
    engine::Button& ButtonAt(std::string_view path);
    bool IsShown(const engine::Ref<engine::Object>& object) const;
    // The overlay of the login scene.
    bool IsLoading();

    std::string Text(std::string_view id) const;
    std::string ActiveScene();
    engine::PreferenceStore& Prefs();
    // The account that the automatic sign-in finds.
    void StoreSignedIn(const std::string& email, const std::string& password);

    // Plays frames until `done` holds, letting every reply in flight arrive before the clock moves
    // on: the server answers in no time as the manual clock sees it. False when the bound is
    // reached first (a hang, not a timing). Not for requests held at a closed gate: use PlayUntil.
    bool PlayAnswering(const std::function<bool()>& done);
    // Plays `frames` frames of 1/60 s, each after every reply in flight has arrived.
    void PlayFramesAnswering(int frames);
    // Requests received for one action, in order.
    std::vector<engine::testing::RecordedRequest> RequestsTo(std::string_view action);
    // The clock time of the frames in which each line equal to `text` was written, in order.
    std::vector<double> TimesOfLine(std::string_view text) const;

private:
    bool SettleReplies();
    void NoteNewLines();

    struct TimedLine
    {
        std::string text;
        double seconds { 0 };
    };
    std::vector<TimedLine> m_timedLines;
    size_t m_linesSeen { 0 };
};

// A Sign in with Apple service whose answers the test scripts; they arrive from its Update.
class ScriptedAppleService : public engine::AppleSignInService
{
public:
    void SetCredentialsRevokedHandler(std::function<void(const std::string&)>) override {}
    void LoginWithAppleId(std::function<void(const Credential&)> success,
                          std::function<void(const std::string& error)> failure) override;
    void Update() override;

    // The next answer; kept until an Update after a sign-in was asked for.
    void AnswerWith(Credential credential) { m_credential = std::move(credential); }
    void FailWith(std::string error) { m_error = std::move(error); }
    int Asked() const { return m_asked; }

private:
    std::function<void(const Credential&)> m_success;
    std::function<void(const std::string&)> m_failure;
    std::optional<Credential> m_credential;
    std::optional<std::string> m_error;
    int m_asked { 0 };
};

// Installs the scripted service as the platform's while it lives, and as GB's, the way the start
// scene would.
class AppleServiceInstalled
{
public:
    AppleServiceInstalled();
    ~AppleServiceInstalled();
    AppleServiceInstalled(const AppleServiceInstalled&) = delete;
    AppleServiceInstalled& operator=(const AppleServiceInstalled&) = delete;
    ScriptedAppleService& Service() { return *m_service; }

private:
    std::shared_ptr<ScriptedAppleService> m_service { std::make_shared<ScriptedAppleService>() };
};

} // namespace accounttest
