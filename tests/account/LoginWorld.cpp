/*
 * Builds the JSON replies of the scripted server and drives the login scene for tests. The playing
 * methods share one pattern: SettleReplies takes in open requests during frames of zero length,
 * then a timed frame moves the manual clock, and NoteNewLines stamps the new log lines with the
 * clock's time. The controllers are looked up in the running scene, so EnterLogin has to come
 * first. The Apple part hands scripted answers to stored callbacks, and a scope object puts that
 * service in place and takes it out again.
 */
#include "LoginWorld.h"

#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/storage/CredentialStore.h"
#include "scenes/LoginScene.h"

#include <stdexcept>

namespace accounttest {

namespace {

// The bounds only keep a broken build from hanging; a passing case leaves far earlier.
constexpr int kMaxFrames = 3000;
// Together with the 5 ms passed to each poll, this bounds one settling at roughly two seconds of
// real waiting.
constexpr int kMaxSettleTurns = 400;
constexpr int kPollWaitMs = 5;
constexpr float kFrameSeconds = 1.0f / 60;

// Makes a JSON string by escaping quotes and backslashes only: a"b becomes "a\"b". Control
// characters go through as they are, so the text given must hold none.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string SignInReply(const std::string& email, const std::string& fname, const std::string& lname)
{
    return R"({"errcode":0,"info":{"email":)" + Quoted(email) + R"(,"pass":)" + Quoted(kReplyPassword) +
           R"(,"fname":)" + Quoted(fname) + R"(,"lname":)" + Quoted(lname) +
           R"(,"Theme":"1","chapter":"1","section":"1","profile_max_count":6}})";
}

std::string ProgressReply(const ServerProgress& p)
{
    return R"({"errcode":0,"info":{"pirate_chapter":)" + std::to_string(p.pirate_chapter) +
           R"(,"pirate_lesson":)" + std::to_string(p.pirate_lesson) + R"(,"royaute_chapter":)" +
           std::to_string(p.royaute_chapter) + R"(,"royaute_lesson":)" + std::to_string(p.royaute_lesson) +
           R"(,"animals_chapter":)" + std::to_string(p.animals_chapter) + R"(,"animals_lesson":)" +
           std::to_string(p.animals_lesson) + "}}";
}

std::string ProfileListReply(const std::vector<Profile>& profiles)
{
    std::string elements;
    for (const Profile& p : profiles)
    {
        // The comma goes before every element but the first, so an empty list yields "info":[] and
        // two profiles yield {...},{...}.
        elements += (elements.empty() ? "{" : ",{");
        // The server's keys differ from the field names: the royaute keys are filled from the
        // kingdom fields and the animals keys from the animal ones.
        elements += R"("profile_num":)" + std::to_string(static_cast<int>(p.profile_char)) +
                    R"(,"profile_sprite_Idx":)" + std::to_string(p.spriteIdx) + R"(,"profile_name":)" +
                    Quoted(p.profile_name) + R"(,"profile_isadded":)" + (p.isAdded ? "1" : "0") +
                    R"(,"pirate_chapter":)" + std::to_string(p.pirate_chapter) + R"(,"pirate_lesson":)" +
                    std::to_string(p.pirate_lesson) + R"(,"royaute_chapter":)" +
                    std::to_string(p.kingdom_chapter) + R"(,"royaute_lesson":)" +
                    std::to_string(p.kingdom_lesson) + R"(,"animals_chapter":)" +
                    std::to_string(p.animal_chapter) + R"(,"animals_lesson":)" +
                    std::to_string(p.animal_lesson) + "}";
    }
    return R"({"errcode":0,"info":[)" + elements + "]}";
}

LoginWorld::LoginWorld(const std::vector<std::string>& scenesAfterLogin)
    : AccountWorld(Transport::Http, kShippedTexts)
{
    RegisterLoginScene(World().Scenes());
    for (const std::string& name : scenesAfterLogin)
    {
        // The builder does nothing, so such a scene can be loaded by name yet holds no objects of
        // its own.
        World().Scenes().Register(name, [](engine::Scene&) {});
    }
}

void LoginWorld::EnterLogin()
{
    World().Load(SceneNames::kLogin);
    // Lines logged while the scene loads get their time here, before any later frame moves the
    // clock.
    NoteNewLines();
}

MenuCtrl& LoginWorld::Menu()
{
    // Searched for on each call, so no pointer into an earlier scene is kept after a scene change.
    auto* menu = World().GetRuntime().FindFirstObjectOfType<MenuCtrl>();
    if (menu == nullptr)
    {
        throw std::logic_error("the login scene is not loaded");
    }
    return *menu;
}

UIManager& LoginWorld::Requests()
{
    auto* requests = World().GetRuntime().FindFirstObjectOfType<UIManager>();
    if (requests == nullptr)
    {
        throw std::logic_error("the login scene is not loaded");
    }
    return *requests;
}

engine::Button& LoginWorld::ButtonAt(std::string_view path)
{
    engine::Object* canvas = World().GetRuntime().FindObject("Canvas");
    // A missing canvas, a wrong path and an object without a Button all end in the same exception,
    // which names the path.
    engine::Object* object = canvas != nullptr ? canvas->FindChild(path) : nullptr;
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr)
    {
        throw std::logic_error("no button at Canvas/" + std::string(path));
    }
    return *button;
}

bool LoginWorld::IsShown(const engine::Ref<engine::Object>& object) const
{
    // An unset reference counts as not shown, and so does an active object under an inactive
    // parent.
    return object && object->IsActiveInHierarchy();
}

bool LoginWorld::IsLoading()
{
    return IsShown(Requests().loadingPanel);
}

std::string LoginWorld::Text(std::string_view id) const
{
    return GB::GetContentFromId(std::string(id));
}

std::string LoginWorld::ActiveScene()
{
    return World().Scenes().ActiveSceneName();
}

engine::PreferenceStore& LoginWorld::Prefs()
{
    return GB::Prefs();
}

void LoginWorld::StoreSignedIn(const std::string& email, const std::string& password)
{
    // The address goes to the preferences and the password to the credential store. When the first
    // write fails, the second is not tried.
    if (!Prefs().SetText(GB::G_Email, email) || !GB::Credentials().Set(GB::G_Password, password))
    {
        throw std::runtime_error("cannot store the account");
    }
}

bool LoginWorld::SettleReplies()
{
    // Frames of no time: routines waiting for a reply go on, timers and waits stay where they are.
    for (int turn = 0; turn < kMaxSettleTurns && Forms().InFlightCount() > 0; ++turn)
    {
        // The poll takes in replies and the frame lets routines act on them. A routine may send a
        // follow-up request, which the loop condition then counts as well.
        Forms().PollBlockingForTesting(kPollWaitMs);
        World().Play(1, 0.0f);
        NoteNewLines();
    }
    return Forms().InFlightCount() == 0;
}

bool LoginWorld::PlayAnswering(const std::function<bool()>& done)
{
    for (int frame = 0; frame < kMaxFrames; ++frame)
    {
        // Replies are settled before the condition is asked, so `done` sees their effects at the
        // clock time at which the requests were sent. The 3000 frames amount to 50 s of clock
        // time.
        if (!SettleReplies())
        {
            return false;
        }
        if (done())
        {
            return true;
        }
        World().Play(1, kFrameSeconds);
        NoteNewLines();
    }
    // The last frame played has not been judged yet, so the condition gets one more look.
    return done();
}

void LoginWorld::PlayFramesAnswering(int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        SettleReplies();
        World().Play(1, kFrameSeconds);
        NoteNewLines();
    }
    // Takes in replies to requests sent during the last frame; without it they would still be open
    // on return. The clock has moved by exactly the frames asked for.
    SettleReplies();
}

std::vector<engine::testing::RecordedRequest> LoginWorld::RequestsTo(std::string_view action)
{
    std::vector<engine::testing::RecordedRequest> found;
    for (auto& request : Server().Requests())
    {
        if (request.path == "/Api/" + std::string(action))
        {
            found.push_back(std::move(request));
        }
    }
    return found;
}

std::vector<double> LoginWorld::TimesOfLine(std::string_view text) const
{
    std::vector<double> times;
    for (const TimedLine& line : m_timedLines)
    {
        if (line.text == text)
        {
            times.push_back(line.seconds);
        }
    }
    return times;
}

void LoginWorld::NoteNewLines()
{
    const std::vector<std::string> texts = World().Log().Texts();
    // A log shorter than what was already seen has been emptied since: with ten lines seen and
    // three there now, all three are new.
    if (texts.size() < m_linesSeen)
    {
        m_linesSeen = 0;
    }
    // All lines found in one call share this time, hence a call after every frame. Lines from
    // frames that a test plays directly through World() are stamped only at the next call, with
    // its later time.
    const double now = World().GetRuntime().GetTime().TimeSeconds();
    for (size_t i = m_linesSeen; i < texts.size(); ++i)
    {
        m_timedLines.push_back({ texts[i], now });
    }
    m_linesSeen = texts.size();
}

void ScriptedAppleService::LoginWithAppleId(std::function<void(const Credential&)> success,
                                            std::function<void(const std::string& error)> failure)
{
    // Only keeps the callbacks; the answer comes from Update, even when it was scripted
    // beforehand.
    ++m_asked;
    m_success = std::move(success);
    m_failure = std::move(failure);
}

void ScriptedAppleService::Update()
{
    if (!m_success)
    {
        return;
    }
    // The members are emptied before a callback runs, so a callback that asks for another sign-in
    // stores its new callbacks without having them overwritten or cleared afterwards.
    auto success = std::exchange(m_success, nullptr);
    auto failure = std::exchange(m_failure, nullptr);
    if (m_credential)
    {
        // Taking the answer out makes it serve one sign-in only. If an error is scripted too, the
        // credential wins and the error stays for the next sign-in.
        success(*std::exchange(m_credential, std::nullopt));
    }
    else if (m_error)
    {
        failure(*std::exchange(m_error, std::nullopt));
    }
    else
    {
        // Nothing is scripted yet, so the callbacks go back and the sign-in stays pending until a
        // later Update.
        m_success = std::move(success);
        m_failure = std::move(failure);
    }
}

AppleServiceInstalled::AppleServiceInstalled()
{
    // The factory must be set before CreateService, which then returns this very instance, so
    // Service() and GB share one object.
    engine::AppleSignInPlatform::SetFactoryForTesting([service = m_service] { return service; });
    GB::AppleSignInService = engine::AppleSignInPlatform::CreateService();
}

AppleServiceInstalled::~AppleServiceInstalled()
{
    // GB's pointer is static and would otherwise carry the scripted service into the next test.
    GB::AppleSignInService.reset();
    engine::AppleSignInPlatform::SetFactoryForTesting(nullptr);
}

} // namespace accounttest
