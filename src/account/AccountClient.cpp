#include "account/AccountClient.h"

#include "core/GB.h"
#include "platform/net/FormRequests.h"
#include "platform/net/Json.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using engine::FormFields;
using engine::FormRequest;
using engine::Json;

// The server's refusal of a session: the client signs in again once.
constexpr long kSessionRefused = 401;

std::shared_ptr<FormRequest> Post(std::string_view action, const FormFields& fields, const std::string& token)
{
    auto* forms = engine::Runtime::Current().GetFacility<engine::FormRequests>();
    if (forms == nullptr)
    {
        throw std::logic_error("the runtime has no form requests");
    }
    engine::HeaderLines headers;
    if (!token.empty())
    {
        headers.push_back("Authorization: Bearer " + token);
    }
    return forms->Post(GB::G_BasicURL + std::string(action), fields, headers);
}

// Requests that must finish though nobody waits for them (the sign-out), until they do.
std::vector<std::shared_ptr<FormRequest>>& Detached()
{
    static std::vector<std::shared_ptr<FormRequest>> requests;
    std::erase_if(requests, [](const auto& request) { return request->IsDone(); });
    return requests;
}

std::string Decimal(int32_t value)
{
    return std::to_string(value);
}

// The profile record on the wire; the stored password is the second field when it is sent at all.
enum class WithPassword
{
    No,
    Yes,
};

FormFields ProfileRecord(const Profile& profile, WithPassword password)
{
    FormFields fields { { "email", AccountClient::AccountEmail() } };
    if (password == WithPassword::Yes)
    {
        fields.push_back({ "password", GB::Credentials().Get(GB::G_Password) });
    }
    fields.insert(fields.end(), {
                                    { "profile_num", Decimal(static_cast<int32_t>(profile.profile_char)) },
                                    { "profile_spriteIdx", Decimal(profile.spriteIdx) },
                                    { "profile_name", profile.profile_name },
                                    { "profile_isadded", profile.isAdded ? "1" : "0" },
                                    { "pirate_chapter", Decimal(profile.pirate_chapter) },
                                    { "pirate_lesson", Decimal(profile.pirate_lesson) },
                                    { "royaute_chapter", Decimal(profile.kingdom_chapter) },
                                    { "royaute_lesson", Decimal(profile.kingdom_lesson) },
                                    { "animals_chapter", Decimal(profile.animal_chapter) },
                                    { "animals_lesson", Decimal(profile.animal_lesson) },
                                });
    return fields;
}

// Reads a reply with `read`; a reply that cannot be read is judged so, with one line, instead of
// ending the flow that waits for it.
template <class Read> bool ReadReply(std::string_view action, ActionOutcome& outcome, Read&& read)
{
    try
    {
        read();
        return true;
    }
    catch (const engine::JsonError& error)
    {
        outcome.judgement = ReplyJudgement::Unreadable;
        outcome.error = error.what();
        engine::Log::Error(std::string(action) + " reply cannot be read: " + outcome.error);
        return false;
    }
}

// How an action writes a transport failure to the log, given the failure's text; nothing when null.
using FailureLine = void (*)(const std::string& error);

// How an action is sent with respect to the session.
enum class Session
{
    // The sign-in actions, which open one.
    None,
    // With the stored session; a refused one is renewed by signing in again, once.
    Stored,
    // With the session the caller gave, which is not renewed.
    Given,
};

// Signs in as the account was signed in (with the stored password, or socially with the name the
// provider gave) and stores the new session; true when one came.
engine::Routine<bool> RenewSession()
{
    engine::Routine<SignInOutcome> signIn =
        GB::isSocialLogin
            ? AccountClient::SocialLogin(GB::G_AppleName, AccountClient::AccountEmail())
            : AccountClient::Login(AccountClient::AccountEmail(), GB::Credentials().Get(GB::G_Password));
    const SignInOutcome outcome = co_await std::move(signIn);
    const bool renewed = outcome.IsSuccess() && !outcome.info.session_token.empty();
    if (renewed)
    {
        if (engine::Status stored = GB::Credentials().Set(GB::G_SessionToken, outcome.info.session_token);
            !stored)
        {
            engine::Log::Error(stored.Error());
        }
    }
    co_return renewed;
}

// The plumbing every action shares: posts the form and waits, then hands the outcome and the reply
// text to `take`; on a transport failure records it in the outcome, writes the action's failure
// line, and takes nothing. A reply `take` cannot read is judged Unreadable (see ReadReply).
template <class Outcome, class Take>
engine::Routine<Outcome> Request(std::string action, FormFields fields, FailureLine logFailure, Take take,
                                 Session session = Session::None, std::string token = {})
{
    Outcome outcome;
    if (session == Session::Stored)
    {
        token = AccountClient::SessionToken();
    }
    auto request = Post(action, fields, token);
    co_await engine::WaitFor(request);
    if (session == Session::Stored && request->Status() == kSessionRefused)
    {
        engine::Log::Info(action + ": the session was refused, signing in again");
        if (co_await RenewSession())
        {
            request = Post(action, fields, AccountClient::SessionToken());
            co_await engine::WaitFor(request);
        }
    }
    if (!request->Error().empty())
    {
        outcome.error = request->Error();
        outcome.judgement = ReplyJudgement::TransportFailure;
        if (logFailure != nullptr)
        {
            logFailure(outcome.error);
        }
        co_return outcome;
    }
    const std::string reply = request->Text();
    ReadReply(action, outcome, [&] { take(outcome, reply); });
    co_return outcome;
}

// A text the server sent that must not be longer than `maxBytes`.
std::string Bounded(const Json& value, std::size_t maxBytes)
{
    std::string text = value.Text();
    if (text.size() > maxBytes)
    {
        throw engine::JsonError("\"" + value.Path() + "\" is longer than " + std::to_string(maxBytes) +
                                " bytes");
    }
    return text;
}

void Conclude(ActionOutcome& outcome, const std::string& reply, bool accepted)
{
    outcome.reply = reply;
    outcome.judgement = accepted ? ReplyJudgement::Success : ReplyJudgement::Refused;
}

bool IsAccepted(const Json& reply)
{
    return reply.Member("errcode").Int() == 0;
}

// Fills a sign-in outcome from its reply, which is neither logged nor kept: it holds the password.
void JudgeSignIn(SignInOutcome& outcome, std::string_view text)
{
    const Json reply = Json::Parse(text);
    if (!IsAccepted(reply))
    {
        outcome.judgement = ReplyJudgement::Refused;
        return;
    }
    // Every member is read before anything is handed on: a partial reply is no sign-in.
    const Json info = reply.Member("info");
    SignInInfo read;
    read.email = Bounded(info.Member("email"), AccountClient::kMaxEmailBytes);
    read.pass = Bounded(info.Member("pass"), AccountClient::kMaxPasswordBytes);
    if (info.HasMember("session_token"))
    {
        read.session_token = Bounded(info.Member("session_token"), AccountClient::kMaxSessionTokenBytes);
    }
    read.fname = AccountClient::CutName(info.Member("fname"), AccountClient::kMaxNameBytes);
    read.lname = AccountClient::CutName(info.Member("lname"), AccountClient::kMaxNameBytes);
    read.Theme = info.Member("Theme").Text();
    read.chapter = info.Member("chapter").Text();
    read.section = info.Member("section").Text();
    read.profile_max_count = info.Member("profile_max_count").Int();
    outcome.info = std::move(read);
    outcome.judgement = ReplyJudgement::Success;
}

// What the log keeps of a reply: its errcode and size. A reply names the account's address and
// the children, and the log is read by whoever helps with a fault.
std::string ReplySummary(std::string_view reply)
{
    std::string errcode = "unreadable";
    try
    {
        const Json parsed = Json::Parse(reply);
        int32_t code = 0;
        errcode = !parsed.IsObject() || !parsed.HasMember("errcode")          ? "none"
                  : Json::DecimalInt32(parsed.Member("errcode").Text(), code) ? std::to_string(code)
                                                                              : "not a number";
    }
    catch (const engine::JsonError&)
    {}
    return "errcode " + errcode + ", " + std::to_string(reply.size()) + " bytes";
}

// Whether a text the log would have shown was there, without showing it.
std::string Presence(std::string_view text)
{
    return text.empty() ? "none" : "given";
}

// What takes the reply of an action judged by its "errcode": when accepted, a summary of the reply
// is written to the log after `tag` and `prefix`.
auto JudgeByErrcode(const char* tag, const char* prefix)
{
    return [tag, prefix](ActionOutcome& outcome, const std::string& reply) {
        Conclude(outcome, reply, IsAccepted(Json::Parse(reply)));
        if (outcome.IsSuccess())
        {
            GB::DebugLog(tag, prefix + ReplySummary(reply));
        }
    };
}

// The actions whose replies are only logged: any reply that arrives is a success.
engine::Routine<ActionOutcome> PostAndLogReply(std::string action, FormFields fields)
{
    return Request<ActionOutcome>(
        action, std::move(fields), nullptr,
        [action](ActionOutcome& outcome, const std::string& reply) {
            engine::Log::Info(action + " reply: " + ReplySummary(reply));
            Conclude(outcome, reply, true);
        },
        Session::Stored);
}

} // namespace

// The forms are built before the co_await: GCC 12 rejects a braced list of literals inside one.

engine::Routine<SignInOutcome> AccountClient::Login(std::string email, std::string password)
{
    FormFields fields { { "email", email }, { "password", password } };
    return Request<SignInOutcome>(
        "login", std::move(fields),
        // A fixed log line: spelled as the log has always had it, which its readers match.
        [](const std::string& error) { GB::DebugLog("SignInUser ->", "login Error : " + error); },
        JudgeSignIn);
}

engine::Routine<SignInOutcome> AccountClient::SocialLogin(std::string name, std::string email)
{
    engine::Log::Info("name : " + Presence(name));
    engine::Log::Info("email : " + Presence(email));
    FormFields fields { { "name", name }, { "email", email } };
    return Request<SignInOutcome>(
        "socialLogin", std::move(fields), [](const std::string& error) { engine::Log::Warning(error); },
        JudgeSignIn);
}

engine::Routine<ActionOutcome> AccountClient::RegUser(std::string fname, std::string email,
                                                      std::string password)
{
    FormFields fields { { "fname", fname }, { "lname", "" }, { "email", email }, { "password", password } };
    // "RegisgerError" is spelled as the log has always had it.
    return Request<ActionOutcome>(
        "regUser", std::move(fields),
        [](const std::string&) { GB::DebugLog("RegisterUser", "RegisgerError"); },
        // Three spaces before the reply, as the log has always had them.
        JudgeByErrcode("RegisterUser", "Register Success :   "));
}

engine::Routine<ActionOutcome> AccountClient::ForgetPWD(std::string email)
{
    FormFields fields { { "email", email } };
    return Request<ActionOutcome>("forgetPWD", std::move(fields), nullptr,
                                  JudgeByErrcode("ForgetPassword", "Forget Pass Ok: "));
}

engine::Routine<ProgressOutcome> AccountClient::GetProgress(std::string email)
{
    FormFields fields { { "email", email } };
    return Request<ProgressOutcome>(
        "get_progress", std::move(fields), nullptr,
        [](ProgressOutcome& outcome, const std::string& reply) {
            engine::Log::Info("get_progress reply: " + ReplySummary(reply));
            const Json info = Json::Parse(reply).Member("info");
            ServerProgress read;
            read.pirate_chapter = info.Member("pirate_chapter").Int();
            read.pirate_lesson = info.Member("pirate_lesson").Int();
            read.royaute_chapter = info.Member("royaute_chapter").Int();
            read.royaute_lesson = info.Member("royaute_lesson").Int();
            read.animals_chapter = info.Member("animals_chapter").Int();
            read.animals_lesson = info.Member("animals_lesson").Int();
            outcome.info = read;
            Conclude(outcome, reply, true);
        },
        Session::Stored);
}

engine::Routine<ProfileListOutcome> AccountClient::GetProfiles(std::string email)
{
    FormFields fields { { "email", email } };
    return Request<ProfileListOutcome>(
        "get_profiles", std::move(fields), [](const std::string& error) { engine::Log::Warning(error); },
        [](ProfileListOutcome& outcome, const std::string& reply) {
            engine::Log::Info("get_profiles reply: " + ReplySummary(reply));
            outcome.info = ReadProfileList(reply, &outcome.listed);
            Conclude(outcome, reply, true);
        },
        Session::Stored);
}

engine::Routine<ActionOutcome> AccountClient::ProgressUpdateAdd(Profile profile)
{
    engine::Log::Info(ProgressLine(profile));
    co_return co_await PostAndLogReply("progressUpdateAdd", ProfileRecord(profile, WithPassword::Yes));
}

engine::Routine<ActionOutcome> AccountClient::AddProfile(Profile profile)
{
    engine::Log::Info(ProgressLine(profile));
    co_return co_await PostAndLogReply("addProfile", ProfileRecord(profile, WithPassword::No));
}

engine::Routine<ActionOutcome> AccountClient::UpdateProfile(Profile profile)
{
    co_return co_await PostAndLogReply("updateProfile", ProfileRecord(profile, WithPassword::No));
}

engine::Routine<ActionOutcome> AccountClient::DelProfile(Profile_Character slot)
{
    FormFields fields { { "email", AccountEmail() }, { "profile_num", Decimal(static_cast<int32_t>(slot)) } };
    co_return co_await PostAndLogReply("del_profile", std::move(fields));
}

engine::Routine<ActionOutcome> AccountClient::DelUser(std::string email, std::string token)
{
    FormFields fields { { "email", email } };
    return Request<ActionOutcome>(
        "delUser", std::move(fields), nullptr,
        [](ActionOutcome& outcome, const std::string& reply) {
            Conclude(outcome, reply, Json::Parse(reply).Member("errmsg").Text() == "ok");
        },
        Session::Given, std::move(token));
}

void AccountClient::SignOut()
{
    const std::string token = SessionToken();
    if (!token.empty())
    {
        Detached().push_back(Post("logout", { { "email", AccountEmail() } }, token));
    }
    ForgetStoredAccount();
}

std::string AccountClient::SessionToken()
{
    return GB::Credentials().Get(GB::G_SessionToken);
}

std::string AccountClient::AccountEmail()
{
    return GB::Prefs().GetText(GB::G_Email, "");
}

void AccountClient::StoreSignInInfo(const SignInInfo& info)
{
    for (const engine::Status& stored :
         { GB::Prefs().SetText(GB::G_Email, info.email), GB::Credentials().Set(GB::G_Password, info.pass),
           info.session_token.empty() ? GB::Credentials().Delete(GB::G_SessionToken)
                                      : GB::Credentials().Set(GB::G_SessionToken, info.session_token),
           GB::Prefs().SetText(GB::G_fname, info.fname), GB::Prefs().SetText(GB::G_lastname, info.lname) })
    {
        if (!stored)
        {
            engine::Log::Error(stored.Error());
        }
    }
}

void AccountClient::ForgetStoredAccount()
{
    for (const engine::Status& removed :
         { GB::Prefs().DeleteKey(GB::G_Email), GB::Credentials().Delete(GB::G_Password),
           GB::Credentials().Delete(GB::G_SessionToken), GB::Prefs().DeleteKey(GB::G_fname),
           GB::Prefs().DeleteKey(GB::G_lastname) })
    {
        if (!removed)
        {
            engine::Log::Error(removed.Error());
        }
    }
}

bool AccountClient::IsConfirmed(const ActionOutcome& outcome)
{
    if (!outcome.IsSuccess())
    {
        return false;
    }
    try
    {
        return IsAccepted(Json::Parse(outcome.reply));
    }
    catch (const engine::JsonError&)
    {
        return false;
    }
}

std::string AccountClient::ProgressLine(const Profile& profile)
{
    std::string line;
    for (int32_t value : { profile.pirate_chapter, profile.pirate_lesson, profile.kingdom_chapter,
                           profile.kingdom_lesson, profile.animal_chapter, profile.animal_lesson })
    {
        line += (line.empty() ? "" : ", ") + Decimal(value);
    }
    return line;
}
