#pragma once

#include "account/AccountClient.h"
#include "platform/net/FormRequests.h"
#include "platform/runtime/Component.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/SelfSignedCertificate.h"
#include "platform/testing/TestWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace accounttest {

// Owns the routines that send the requests, as a flow's component does.
class Caller : public engine::Component
{};

// The secrets that may travel in forms and replies but never reach a log line.
inline const std::string kTypedPassword = "Typed-Pa55!";
inline const std::string kStoredPassword = "Stored-Pa55!";
inline const std::string kReplyPassword = "Reply-Pa55!";
// The account e-mail the profile actions read from the preference store.
inline const std::string kStoredEmail = "zoë+kid@example.org";

// One outcome of each kind, so that one table can hold cases of every action.
struct Outcomes
{
    SignInOutcome signIn;
    ActionOutcome plain;
    ProgressOutcome progress;
    ProfileListOutcome list;
};

enum class OutcomeKind
{
    SignIn,
    Plain,
    Progress,
    List,
};

const ActionOutcome& OutcomeOf(const Outcomes& outcomes, OutcomeKind kind);

// Keeps an action's outcome where a test reads it, once the action ends.
template <class Outcome> engine::Routine<> Into(engine::Routine<Outcome> action, Outcome& into)
{
    into = co_await std::move(action);
}

// One of the eleven actions, started with fixed values the tests check on the wire.
struct ActionUnderTest
{
    std::string name;
    OutcomeKind kind { OutcomeKind::Plain };
    // The sign-in actions are started as a flow runs them: an accepted reply is stored.
    std::function<engine::Routine<>(Outcomes&)> start;
    // Written before the request leaves.
    std::vector<std::string> linesBefore;
    // Sends the stored account e-mail or password.
    bool readsStoredAccount { false };
};

// The eleven actions, in the protocol's order.
const std::vector<ActionUnderTest>& Actions();
const ActionUnderTest& ActionNamed(std::string_view name);
// Every action name, for test-name generation.
std::vector<std::string> ActionNames();

// The profiles sent by the profile actions.
Profile AddedProfile();
Profile EditedProfile();

enum class Transport
{
    Http,
    Https,
};

// A headless world whose account server is a scripted loopback server, with a loaded scene
// holding one Caller. GB starts fresh and its base URL points at the server's "/Api/". The
// resource store serves `contentPath` when one is given.
class AccountWorld
{
public:
    explicit AccountWorld(Transport transport = Transport::Http, std::string contentPath = {});
    ~AccountWorld();
    AccountWorld(const AccountWorld&) = delete;
    AccountWorld& operator=(const AccountWorld&) = delete;

    engine::testing::TestWorld& World() { return *m_world; }
    engine::testing::LoopbackServer& Server() { return *m_server; }
    engine::FormRequests& Forms();
    // Null once the scene holding it is unloaded.
    Caller* FindCaller();

    // Writes the account e-mail and password the profile actions send.
    void StoreAccount();
    // Points GB::G_BasicURL at a loopback port nothing listens on.
    void UseClosedPort();
    // Loads a scene without a Caller, ending the Caller's routines.
    void LeaveScene();

    // Starts a Caller routine that awaits `action`, then takes one step of its own (StepsAfter).
    engine::RoutineId Start(engine::Routine<> action);
    // Stores the account first when the action reads it, then starts it as above.
    engine::RoutineId StartAction(const ActionUnderTest& action, Outcomes& outcomes);
    int StepsAfter() const { return m_stepsAfter; }
    bool IsRunning(engine::RoutineId id);
    // Plays frames, waiting for socket activity between them, until `done` holds; false when the
    // bound is reached first (a hang, not a timing).
    bool PlayUntil(const std::function<bool()>& done);
    bool PlayToEnd(engine::RoutineId id)
    {
        return PlayUntil([&] { return !IsRunning(id); });
    }

    // Log lines containing any of the three passwords.
    std::vector<std::string> LinesWithPassword() const;

private:
    std::unique_ptr<engine::testing::SelfSignedCertificate> m_certificate;
    std::unique_ptr<engine::testing::LoopbackServer> m_server;
    std::unique_ptr<engine::testing::TestWorld> m_world;
    int m_stepsAfter { 0 };
};

} // namespace accounttest
