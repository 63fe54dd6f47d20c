#pragma once

#include "core/Profile.h"
#include "core/Types.h"
#include "platform/runtime/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Json;
}

// How the account server answered one action.
enum class ReplyJudgement
{
    // No judgement yet: the request is in flight.
    Pending,
    // No connection, an error status, a reply over the size cap or a transfer that stalled; the
    // reply was not read.
    TransportFailure,
    // A reply that is not JSON, lacks a member that is read, holds an integer member that is not
    // decimal or a value past the protocol's limits (see AccountClient); `error` says which.
    Unreadable,
    // "errcode" not 0 (sign-in, registration, password reset) or "errmsg" not "ok" (account deletion).
    Refused,
    Success,
};

// The outcome of one action, handed back by the routine that sent it when it ends.
struct ActionOutcome
{
    ReplyJudgement judgement { ReplyJudgement::Pending };
    // The transport's error text, or why the reply could not be read; non-empty exactly when the
    // judgement is TransportFailure or Unreadable.
    std::string error;
    // The reply text once it was read; always empty for the sign-in actions, whose replies carry
    // the account's password.
    std::string reply;

    bool IsSuccess() const { return judgement == ReplyJudgement::Success; }
    // Nothing usable came back: the flows show their connection notice for both.
    bool IsLost() const
    {
        return judgement == ReplyJudgement::TransportFailure || judgement == ReplyJudgement::Unreadable;
    }
};

// The "info" of an accepted sign-in reply; all eight members were present and readable.
struct SignInInfo
{
    std::string email;
    // The account's password: for the credential storage only, never for a log line.
    std::string pass;
    // The session the sign-in opened, empty from a server that has none: for the credential
    // storage only, like the password.
    std::string session_token;
    std::string fname;
    std::string lname;
    std::string Theme;
    std::string chapter;
    std::string section;
    int32_t profile_max_count { 0 };
};

// A sign-in's outcome; `info` is filled only on Success.
struct SignInOutcome : ActionOutcome
{
    SignInInfo info;
};

// The account-level progress of a "get_progress" reply ("royaute" is the Kingdom theme).
struct ServerProgress
{
    int32_t pirate_chapter { 1 };
    int32_t pirate_lesson { 1 };
    int32_t royaute_chapter { 1 };
    int32_t royaute_lesson { 1 };
    int32_t animals_chapter { 1 };
    int32_t animals_lesson { 1 };

    bool operator==(const ServerProgress&) const = default;
};

// A "get_progress" outcome; `info` is filled only on Success.
struct ProgressOutcome : ActionOutcome
{
    ServerProgress info;
};

// A "get_profiles" outcome: the server's list in its order, filled only on Success.
struct ProfileListOutcome : ActionOutcome
{
    std::vector<Profile> info;
    // How many elements "info" held, before the cut to six.
    std::size_t listed { 0 };
};

// The app's side of the account server's actions. Each operation is a routine that a
// flow awaits inside a routine of its own component, which therefore owns the request:
//
//   engine::Routine<> UIManager::SignInUser(std::string email, std::string pass)
//   {
//       const SignInOutcome outcome = co_await AccountClient::Login(email, pass);
//       if (outcome.judgement == ReplyJudgement::TransportFailure) { ... "internet_connection_check" ...;
//       co_return; } if (outcome.judgement == ReplyJudgement::Refused) { ... "error_description" ...;
//       co_return; } AccountClient::StoreSignInInfo(outcome.info);
//       ...
//   }
//
// A routine posts the action's form, fields in the protocol's order, to GB::G_BasicURL followed
// by the action name, waits for it, judges the reply, writes the action's log lines and returns
// the outcome to the routine that awaits it. The client writes every log line around the
// requests; callers
// write none of them again.
//
// A reply that is not JSON, lacks a member that is read, or holds an integer member that is not
// decimal is judged Unreadable, with one error line "<action> reply cannot be read: <why>" that
// names the member, never a value; nothing of it is handed on. So is a reply past the protocol's
// limits: an "email" over kMaxEmailBytes or a "pass" over kMaxPasswordBytes, a "profile_num"
// outside the six slots. Names over kMaxNameBytes are cut there with a warning, and a profile list
// longer than the six slots keeps its first six, with a warning. When the owning routine ends
// first (its component destroyed, its scene unloaded), the request is cancelled and its reply
// never handled.
//
// Every action on the account's data is sent with "Authorization: Bearer <token>" of the stored
// session when there is one. When the server refuses the session (HTTP 401), the client signs in
// once with the stored e-mail and password (a social account: "socialLogin" with the stored
// e-mail and GB::G_AppleName), stores the new session and sends the action again;
// a second refusal is the action's transport failure.
//
// The transport bounds a reply's size and a stalled transfer (engine::FormRequests); no other
// retry. Main thread only; any number of requests may be in flight.
class AccountClient
{
public:
    AccountClient() = delete;

    // The protocol's limits on what the server sends back: an address as mail allows it, the
    // server's own cap on a password and on a name.
    static constexpr std::size_t kMaxEmailBytes = 254;
    static constexpr std::size_t kMaxPasswordBytes = 1024;
    static constexpr std::size_t kMaxNameBytes = 256;
    static constexpr std::size_t kMaxSessionTokenBytes = 256;

    // --- Sign-in, registration, password reset
    // "login" with the e-mail and the password typed or stored; on transport failure logs
    // GB::DebugLog("SignInUser ->", "login Error : " + error). Never logs the reply.
    static engine::Routine<SignInOutcome> Login(std::string email, std::string password);
    // "socialLogin": logs "name : " + name and "email : " + email first, the bare error text on
    // transport failure. Never logs the reply.
    static engine::Routine<SignInOutcome> SocialLogin(std::string name, std::string email);
    // "regUser" with an empty "lname"; logs GB::DebugLog("RegisterUser", "Register Success :   " +
    // reply) when accepted, GB::DebugLog("RegisterUser", "RegisgerError") on transport failure.
    static engine::Routine<ActionOutcome> RegUser(std::string fname, std::string email, std::string password);
    // "forgetPWD"; logs GB::DebugLog("ForgetPassword", "Forget Pass Ok: " + reply) when accepted.
    static engine::Routine<ActionOutcome> ForgetPWD(std::string email);

    // --- Synchronisation after sign-in
    // "get_progress" with the e-mail of the sign-in reply; logs the reply, then reads its six
    // progress integers. Not judged beyond the transport.
    static engine::Routine<ProgressOutcome> GetProgress(std::string email);
    // "get_profiles"; logs the reply (the error text on transport failure), then reads the list.
    static engine::Routine<ProfileListOutcome> GetProfiles(std::string email);
    // "progressUpdateAdd": the profile record with the stored password as its second field. Logs the
    // six progress values first (ProgressLine) and the reply on success.
    static engine::Routine<ActionOutcome> ProgressUpdateAdd(Profile profile);

    // --- Later profile changes and the account
    // "addProfile": the profile record without the password. Logs ProgressLine first, the reply on
    // success.
    static engine::Routine<ActionOutcome> AddProfile(Profile profile);
    // "updateProfile": the profile record without the password; logs the reply on success.
    static engine::Routine<ActionOutcome> UpdateProfile(Profile profile);
    // "del_profile" with the account e-mail and the slot's number; logs the reply on success.
    static engine::Routine<ActionOutcome> DelProfile(Profile_Character slot);
    // "delUser" with the e-mail and the session the caller read before removing the account keys
    // (the stored session by default); Success only when "errmsg" is exactly "ok". Logs nothing.
    static engine::Routine<ActionOutcome> DelUser(std::string email, std::string token = SessionToken());
    // Ends the account's sessions on the server ("logout", sent on its own: it outlives the
    // screen that signs out) when a session is stored, then forgets the stored account.
    static void SignOut();

    // --- Helpers for the flows
    // The account's e-mail: the preference value under the key named by GB::G_Email, "" if none.
    static std::string AccountEmail();
    // The stored session token, "" if none.
    static std::string SessionToken();
    // Stores an accepted sign-in: "email" under GB::G_Email, "pass" in the credential storage under
    // GB::G_Password and "session_token" under GB::G_SessionToken (removed when the reply had none),
    // "fname" under GB::G_fname, "lname" under GB::G_lastname. A store that fails
    // logs its error (which never holds the value) and the others are still written.
    static void StoreSignInInfo(const SignInInfo& info);
    // Removes what StoreSignInInfo stored (the key named by GB::G_Email, the password, the session,
    // both names);
    // a removal that fails is logged and the others still happen.
    static void ForgetStoredAccount();
    // Reads the profile list of a "get_profiles" reply: "profile_isadded" exactly 1 is added, the
    // picture index comes from "profile_sprite_Idx". A profile whose "profile_num" or
    // "profile_sprite_Idx" is outside 0 to 5 is logged and left out. Every element is read before
    // the first six are kept. Throws engine::JsonError for a reply that is Unreadable as described above.
    // `listed`, when given, receives the number of elements before the cut.
    static std::vector<Profile> ReadProfileList(std::string_view reply, std::size_t* listed = nullptr);
    // A name the server sent, cut to `maxBytes` at a character boundary with a warning: a long name
    // is no reason to refuse an account.
    static std::string CutName(const engine::Json& value, std::size_t maxBytes);
    // Whether the server confirmed what an action asked: a reply read as Success whose "errcode"
    // is 0. For the actions whose replies are otherwise only logged.
    static bool IsConfirmed(const ActionOutcome& outcome);
    // The six progress values of a profile in the order Pirate chapter, Pirate lesson, Kingdom
    // chapter, Kingdom lesson, Animal chapter, Animal lesson, joined by ", ".
    static std::string ProgressLine(const Profile& profile);
};
