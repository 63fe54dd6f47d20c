#pragma once

#include "account_server/AccountStore.h"
#include "account_server/AttemptLimiter.h"
#include "account_server/PasswordHasher.h"
#include "account_server/SessionTokens.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace account_server {

// The "errcode" of every reply: 0 for success; 1 to 9 are refusals a well-formed request can
// meet (answered with HTTP 200, since the app reads "errcode" only from a reply without a
// transport error); 10 and up are requests that are not the protocol (answered with an HTTP
// error status as well).
enum class ErrorCode : int
{
    Ok = 0,
    WrongCredentials = 1,
    EmailTaken = 2,
    NoSuchAccount = 3,
    NoSuchProfile = 4,
    SlotTaken = 5,
    SocialLoginRefused = 6,
    NoPasswordToReset = 7,
    InvalidValue = 8,
    // Too many failed sign-ins, registrations or resets: the reply says how long to wait.
    TooManyAttempts = 9,
    MalformedRequest = 10,
    UnknownAction = 11,
    NoSuchRoute = 12,
    ServerFault = 20,
};

// One answer: an HTTP status and a JSON object holding at least "errcode" and "errmsg".
struct Reply
{
    int status { 200 };
    ErrorCode errcode { ErrorCode::Ok };
    std::string body;
    // Above zero for TooManyAttempts: the seconds to wait.
    int retryAfterSeconds { 0 };
};

struct ActionSettings
{
    // "socialLogin" carries no proof of the address it names, so it is refused unless asked for.
    bool allowSocialLogin { false };
    // Where "forgetPWD" appends the mail it would send; the file is made owner-only.
    std::string outboxFile;
    // Serve a request that carries no "Authorization" header as the bare protocol did, by its
    // e-mail alone, for clients that know nothing of sessions. A header that is sent is checked.
    bool allowUnauthenticated { false };
    // The clock that sessions end by; the system clock when empty.
    std::function<SessionClock::time_point()> sessionClock;
};

// Who sent a request: the client's address, and the session its token proved, if any.
struct Caller
{
    std::string_view peer;
    std::optional<SessionRecord> session;
};

// The actions of the account protocol, each reading its form, checking it and answering; a
// refused or malformed request changes nothing. Safe to call from many threads at once.
//
// A sign-in answers with a session token; every action on an account's data ("get_progress",
// "get_profiles", "progressUpdateAdd", "addProfile", "updateProfile", "del_profile", "delUser" and
// "logout", which ends the account's sessions) needs "Authorization: Bearer <token>" of a session
// of the account its form names, and is refused with HTTP 401 and errcode 1 otherwise. An address
// without an account is answered exactly as a wrong password or a missing token, after the same
// work, and counted against the limits alike.
//
//   account_server::AccountActions actions(*store, hasher, limiter, { .outboxFile = folder + "/outbox.txt"
//   }); account_server::Reply reply = actions.Handle("login", "application/x-www-form-urlencoded",
//                                                "email=ana%40example.com&password=secret", "192.0.2.7");
class AccountActions
{
public:
    // `store`, `hasher` and `limiter` must outlive the object.
    AccountActions(AccountStore& store, const PasswordHasher& hasher, AttemptLimiter& limiter,
                   ActionSettings settings);

    // Answers one POST to the action named `action` (the last part of its path) from `peer`,
    // the client's address, which the limits on guessing count by.
    // `authorization` is the request's "Authorization" header, empty when it had none.
    Reply Handle(std::string_view action, std::string_view contentType, std::string_view body,
                 std::string_view peer, std::string_view authorization = {});

    // True for the actions that hash or verify a password.
    static bool Hashes(std::string_view action);

    // A reply that carries only an error: for requests that never reach an action.
    static Reply ErrorReply(int status, ErrorCode code, std::string_view message);

private:
    Reply Login(const std::vector<std::string>& values, const Caller& caller);
    Reply SocialLogin(const std::vector<std::string>& values, const Caller& caller);
    Reply RegUser(const std::vector<std::string>& values, const Caller& caller);
    Reply ForgetPwd(const std::vector<std::string>& values, const Caller& caller);
    Reply GetProgress(const std::vector<std::string>& values, const Caller& caller);
    Reply GetProfiles(const std::vector<std::string>& values, const Caller& caller);
    Reply ProgressUpdateAdd(const std::vector<std::string>& values, const Caller& caller);
    Reply AddProfile(const std::vector<std::string>& values, const Caller& caller);
    Reply UpdateProfile(const std::vector<std::string>& values, const Caller& caller);
    Reply DelProfile(const std::vector<std::string>& values, const Caller& caller);
    Reply DelUser(const std::vector<std::string>& values, const Caller& caller);
    Reply Logout(const std::vector<std::string>& values, const Caller& caller);

    Reply WriteProfile(const std::vector<std::string>& values, std::size_t first, ProfileWrite mode);
    // Whether `password` is the account's password or its pending reset password; both are
    // always checked, so that the time taken does not tell whether a reset is pending.
    bool ProvesPassword(const Account& account, std::string_view password) const;
    // Spends the time of ProvesPassword for an address that has no account.
    void ProveNothing(std::string_view password) const;
    // The refusal of a request on an account's data without a session of that account, or empty
    // when it may go on (`session` then holds the session, if one was shown).
    std::optional<Reply> Authorise(std::string_view email, std::string_view authorization,
                                   std::string_view peer, std::optional<SessionRecord>& session);
    // A sign-in's reply, with a new session of the account.
    Reply SignedIn(const Account& account, const std::string& provedPassword);
    // A refusal when the peer or the address has to wait before another sign-in.
    std::optional<Reply> HeldBack(std::string_view email, std::string_view peer) const;
    std::optional<Reply> HeldBack(PeerAction action, std::string_view peer) const;
    // Tells the limiter how a password check for `email` went.
    void Counted(bool proved, std::string_view email, std::string_view peer) const;
    engine::Status SendResetMail(const std::string& email, const std::string& password);

    struct Action;
    static const std::vector<Action>& Actions();

    AccountStore& m_store;
    const PasswordHasher& m_hasher;
    AttemptLimiter& m_limiter;
    ActionSettings m_settings;
    SessionTokens m_sessions;

    std::mutex m_outboxMutex;
};

} // namespace account_server
