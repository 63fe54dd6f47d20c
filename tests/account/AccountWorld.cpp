#include "AccountWorld.h"

#include "core/GB.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

#include <stdexcept>

namespace accounttest {

namespace {

using engine::testing::LoopbackServer;
using engine::testing::SelfSignedCertificate;

// The bound only keeps a broken build from hanging; a passing case leaves far earlier.
constexpr int kMaxTurns = 1500;
constexpr int kPollWaitMs = 5;

// Unwraps a result or throws its error text, so that a failed set-up step ends the test at once
// instead of passing on a missing object.
template <class T> std::unique_ptr<T> Made(engine::Result<std::unique_ptr<T>> made)
{
    if (!made)
    {
        throw std::runtime_error(made.Error());
    }
    return std::move(made).Value();
}

// What the sign-in flow does with an accepted reply, so that a test sees what would be stored.
engine::Routine<> SignInThenStore(engine::Routine<SignInOutcome> signIn, SignInOutcome& outcome)
{
    outcome = co_await std::move(signIn);
    if (outcome.IsSuccess())
    {
        AccountClient::StoreSignInInfo(outcome.info);
    }
}

engine::Routine<> AwaitThenStep(engine::Routine<> action, int& stepsAfter)
{
    co_await std::move(action);
    ++stepsAfter;
}

} // namespace

const ActionOutcome& OutcomeOf(const Outcomes& outcomes, OutcomeKind kind)
{
    switch (kind)
    {
    case OutcomeKind::SignIn:
        return outcomes.signIn;
    case OutcomeKind::Progress:
        return outcomes.progress;
    case OutcomeKind::List:
        return outcomes.list;
    // Plain leaves the switch, so the return below also serves a value outside the enumeration.
    case OutcomeKind::Plain:
        break;
    }
    return outcomes.plain;
}

Profile AddedProfile()
{
    // '&', '=' and '+' have a meaning of their own in form-encoded text, so this name arrives
    // intact only when it is escaped. The last six numbers are the ones expected in the log line
    // "2, 4, 3, 1, 5, 2".
    return Profile(Profile_Character::King, 3, "Léa & Zoë=1+", true, 2, 4, 3, 1, 5, 2);
}

Profile EditedProfile()
{
    // Each argument differs from the added profile's, so mixing up the two shows in whichever
    // field is checked.
    return Profile(Profile_Character::Moneky, -1, "Ñu", false, 1, 6, 2, 3, 4, 5);
}

const std::vector<ActionUnderTest>& Actions()
{
    static const std::vector<ActionUnderTest> actions {
        { "login",
          OutcomeKind::SignIn,
          [](Outcomes& o) {
              return SignInThenStore(AccountClient::Login("kid@example.org", kTypedPassword), o.signIn);
          },
          {} },
        { "socialLogin",
          OutcomeKind::SignIn,
          [](Outcomes& o) {
              return SignInThenStore(AccountClient::SocialLogin("Núñez", "apple.kid@example.org"), o.signIn);
          },
          { "name : given", "email : given" } },
        { "regUser",
          OutcomeKind::Plain,
          [](Outcomes& o) {
              return Into(AccountClient::RegUser("Zoë", "new.kid@example.org", kTypedPassword), o.plain);
          },
          {} },
        { "forgetPWD",
          OutcomeKind::Plain,
          [](Outcomes& o) { return Into(AccountClient::ForgetPWD("lost@example.org"), o.plain); },
          {} },
        { "get_progress",
          OutcomeKind::Progress,
          [](Outcomes& o) { return Into(AccountClient::GetProgress("reply@example.org"), o.progress); },
          {} },
        { "get_profiles",
          OutcomeKind::List,
          [](Outcomes& o) { return Into(AccountClient::GetProfiles(kStoredEmail), o.list); },
          {} },
        { "progressUpdateAdd",
          OutcomeKind::Plain,
          [](Outcomes& o) { return Into(AccountClient::ProgressUpdateAdd(AddedProfile()), o.plain); },
          { "2, 4, 3, 1, 5, 2" },
          true },
        { "addProfile",
          OutcomeKind::Plain,
          [](Outcomes& o) { return Into(AccountClient::AddProfile(AddedProfile()), o.plain); },
          { "2, 4, 3, 1, 5, 2" },
          true },
        { "updateProfile",
          OutcomeKind::Plain,
          [](Outcomes& o) { return Into(AccountClient::UpdateProfile(EditedProfile()), o.plain); },
          {},
          true },
        { "del_profile",
          OutcomeKind::Plain,
          [](Outcomes& o) { return Into(AccountClient::DelProfile(Profile_Character::Princess), o.plain); },
          {},
          true },
        { "delUser",
          OutcomeKind::Plain,
          [](Outcomes& o) { return Into(AccountClient::DelUser("gone@example.org"), o.plain); },
          {} },
    };
    return actions;
}

const ActionUnderTest& ActionNamed(std::string_view name)
{
    for (const ActionUnderTest& action : Actions())
    {
        if (action.name == name)
        {
            return action;
        }
    }
    // A mistyped name ends the test here rather than handing back some other action.
    throw std::logic_error("no action " + std::string(name));
}

std::vector<std::string> ActionNames()
{
    std::vector<std::string> names;
    for (const ActionUnderTest& action : Actions())
    {
        names.push_back(action.name);
    }
    return names;
}

AccountWorld::AccountWorld(Transport transport, std::string contentPath)
{
    GB::ResetForNewRun();
    engine::testing::TestWorldOptions options;
    options.contentPath = std::move(contentPath);
    if (transport == Transport::Https)
    {
        // The certificate comes first because both sides need it: the server presents it, and the
        // world's options name its file as an extra authority, without which a self-signed server
        // would not be accepted.
        m_certificate = Made(SelfSignedCertificate::Generate());
        options.extraCaFile = m_certificate->CertificateFile();
        m_server = Made(LoopbackServer::StartHttps(*m_certificate));
    }
    else
    {
        m_server = Made(LoopbackServer::StartHttp());
    }
    m_world = std::make_unique<engine::testing::TestWorld>(options);
    GB::G_BasicURL = m_server->BaseUrl() + "/Api/";
    m_world->Scenes().Register(
        "Account", [](engine::Scene& scene) { scene.CreateObject("caller").AddComponent<Caller>(); });
    m_world->Scenes().Register("Elsewhere", [](engine::Scene&) {});
    m_world->Load("Account");
    // Drops what start-up and loading wrote, so that tests see the lines of their own actions.
    m_world->Log().Clear();
}

AccountWorld::~AccountWorld()
{
    // The client lets its connections go before the server stops.
    m_world.reset();
    m_server.reset();
    GB::ResetForNewRun();
}

engine::FormRequests& AccountWorld::Forms()
{
    return *m_world->GetRuntime().GetFacility<engine::FormRequests>();
}

Caller* AccountWorld::FindCaller()
{
    return m_world->GetRuntime().FindFirstObjectOfType<Caller>();
}

void AccountWorld::StoreAccount()
{
    if (!GB::Prefs().SetText(GB::G_Email, kStoredEmail) ||
        !GB::Credentials().Set(GB::G_Password, kStoredPassword))
    {
        throw std::runtime_error("cannot store the account");
    }
}

void AccountWorld::UseClosedPort()
{
    // A server just stopped leaves its ephemeral port closed.
    auto gone = Made(LoopbackServer::StartHttp());
    // The address is read while the server still runs; it stops when `gone` leaves scope on
    // return.
    GB::G_BasicURL = gone->BaseUrl() + "/Api/";
}

void AccountWorld::LeaveScene()
{
    m_world->Load("Elsewhere");
}

engine::RoutineId AccountWorld::Start(engine::Routine<> action)
{
    Caller* caller = FindCaller();
    if (caller == nullptr)
    {
        throw std::logic_error("the scene holds no caller");
    }
    return caller->StartRoutine(AwaitThenStep(std::move(action), m_stepsAfter));
}

engine::RoutineId AccountWorld::StartAction(const ActionUnderTest& action, Outcomes& outcomes)
{
    if (action.readsStoredAccount)
    {
        // Stored before the routine is even created, so the action finds the account whenever it
        // reads it.
        StoreAccount();
    }
    return Start(action.start(outcomes));
}

bool AccountWorld::IsRunning(engine::RoutineId id)
{
    return m_world->GetRuntime().Routines().IsRunning(id);
}

bool AccountWorld::PlayUntil(const std::function<bool()>& done)
{
    // The condition is tested before each turn, so one that already holds plays no frame.
    for (int turn = 0; turn < kMaxTurns && !done(); ++turn)
    {
        Forms().PollBlockingForTesting(kPollWaitMs);
        m_world->Play(1);
    }
    // Asked once more so that a condition met in the last turn still counts; `done` must therefore
    // bear being called again.
    return done();
}

std::vector<std::string> AccountWorld::LinesWithPassword() const
{
    std::vector<std::string> found;
    for (const std::string& line : m_world->Log().Texts())
    {
        for (const std::string& secret : { kTypedPassword, kStoredPassword, kReplyPassword })
        {
            if (line.find(secret) != std::string::npos)
            {
                found.push_back(line);
                // One match is enough: a line holding two of the passwords is listed once.
                break;
            }
        }
    }
    return found;
}

} // namespace accounttest
