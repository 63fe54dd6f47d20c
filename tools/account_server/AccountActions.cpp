#include "account_server/AccountActions.h"

#include "account_server/Form.h"
#include "account_server/ProtocolForms.h"
#include "platform/runtime/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sodium.h>
#include <unistd.h>

namespace account_server {

namespace {

using Json = nlohmann::ordered_json;
using Values = std::vector<std::string>;

constexpr std::size_t kResetPasswordLength = 12;

// dump() throws on text that is not valid UTF-8, so names and addresses must be valid by the time
// they are put into a body.
Reply JsonReply(int status, ErrorCode code, Json body)
{
    return Reply { status, code, body.dump() };
}

Reply Success(Json info = nullptr)
{
    Json body { { "errcode", 0 }, { "errmsg", "ok" } };
    // Null means that there is nothing to tell and leaves "info" out. An empty array is not null,
    // so an account without profiles still gets "info": [].
    if (!info.is_null())
    {
        body["info"] = std::move(info);
    }
    return JsonReply(200, ErrorCode::Ok, std::move(body));
}

Reply Refusal(ErrorCode code, std::string_view message)
{
    return AccountActions::ErrorReply(200, code, message);
}

Reply Malformed(std::string_view message)
{
    return AccountActions::ErrorReply(400, ErrorCode::MalformedRequest, message);
}

Reply StorageFault(const std::string& error)
{
    // The store's own error text goes to the log alone; the client gets a fixed sentence.
    engine::Log::Error("account store: " + error);
    return AccountActions::ErrorReply(500, ErrorCode::ServerFault, "the server cannot reach its storage");
}

// A refusal that asks to wait, when there is anything to wait for.
std::optional<Reply> TooMany(std::chrono::seconds wait, const std::string& what)
{
    if (wait.count() <= 0)
    {
        return std::nullopt;
    }
    Reply reply =
        Refusal(ErrorCode::TooManyAttempts, what + ": try again in " + std::to_string(wait.count()) + " s");
    // The text keeps the real wait while the field is capped at a day, which also makes it fit an
    // int. A wait of 90 s gives 90 in both; 200000 s gives 200000 in the text and 86400 in the
    // field.
    reply.retryAfterSeconds = static_cast<int>(std::min<long long>(wait.count(), 24 * 3600));
    return reply;
}

// Meant for a parse that gave no profile. A record that cannot be read becomes a 400; one that
// reads well but holds a value out of bounds becomes an InvalidValue with status 200.
Reply ProfileRefusal(const ProfileParse& parsed)
{
    return parsed.malformed ? Malformed(parsed.fault) : Refusal(ErrorCode::InvalidValue, parsed.fault);
}

Json ProgressJson(const Progress& progress)
{
    return Json {
        { "pirate_chapter", progress.pirateChapter },   { "pirate_lesson", progress.pirateLesson },
        { "royaute_chapter", progress.royauteChapter }, { "royaute_lesson", progress.royauteLesson },
        { "animals_chapter", progress.animalsChapter }, { "animals_lesson", progress.animalsLesson }
    };
}

// What every request on an account's data gets without a session of that account, and what an
// address without an account gets wherever a password or a session was asked for.
constexpr std::string_view kNoAccess = "wrong e-mail or password";

Reply NoAccess()
{
    return Refusal(ErrorCode::WrongCredentials, kNoAccess);
}

std::string NewResetPassword()
{
    // No look-alike characters: the password is read from a file and typed in by hand.
    static constexpr std::string_view kAlphabet = "abcdefghijkmnpqrstuvwxyzACDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    for (std::size_t i = 0; i < kResetPasswordLength; ++i)
    {
        // randombytes_uniform picks each index from 0 to 54 with equal chance, which a plain
        // remainder of a random number would not. Twelve draws from 55 characters give about 69
        // bits.
        password += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
    }
    return password;
}

} // namespace

struct AccountActions::Action
{
    std::string_view name;
    std::span<const std::string_view> fields;
    Reply (AccountActions::*run)(const Values&, const Caller&);
    // Acts on the data of the account its first field names: a session of it is needed.
    bool ownData { false };
};

const std::vector<AccountActions::Action>& AccountActions::Actions()
{
    static const std::vector<Action> actions {
        { "login", forms::kLogin, &AccountActions::Login },
        { "socialLogin", forms::kSocialLogin, &AccountActions::SocialLogin },
        { "regUser", forms::kRegUser, &AccountActions::RegUser },
        { "forgetPWD", forms::kEmailOnly, &AccountActions::ForgetPwd },
        { "get_progress", forms::kEmailOnly, &AccountActions::GetProgress, true },
        { "get_profiles", forms::kEmailOnly, &AccountActions::GetProfiles, true },
        { "progressUpdateAdd", forms::kUpload, &AccountActions::ProgressUpdateAdd, true },
        { "addProfile", forms::kProfile, &AccountActions::AddProfile, true },
        { "updateProfile", forms::kProfile, &AccountActions::UpdateProfile, true },
        { "del_profile", forms::kDelProfile, &AccountActions::DelProfile, true },
        { "delUser", forms::kEmailOnly, &AccountActions::DelUser, true },
        { "logout", forms::kEmailOnly, &AccountActions::Logout, true },
    };
    return actions;
}

AccountActions::AccountActions(AccountStore& store, const PasswordHasher& hasher, AttemptLimiter& limiter,
                               ActionSettings settings)
    : m_store(store), m_hasher(hasher), m_limiter(limiter), m_settings(std::move(settings)),
      m_sessions(
          store, m_settings.sessionClock ? m_settings.sessionClock : [] { return SessionClock::now(); })
{}

// Names the actions whose handlers may hash or verify a password, which is slow by design. An
// unknown name gives false. The list is kept by hand, apart from the table.
bool AccountActions::Hashes(std::string_view action)
{
    return action == "login" || action == "regUser" || action == "forgetPWD" || action == "progressUpdateAdd";
}

// Asks about sign-ins before a password is looked at. Whoever goes on to check one must report the
// result through Counted, or the limiter never learns of it.
std::optional<Reply> AccountActions::HeldBack(std::string_view email, std::string_view peer) const
{
    return TooMany(m_limiter.SignInWait(email, peer), "too many failed sign-ins");
}

// For registrations and resets the request itself is what counts, whatever comes of it. No Counted
// follows, so this is to be called once for each request.
std::optional<Reply> AccountActions::HeldBack(PeerAction action, std::string_view peer) const
{
    return TooMany(m_limiter.Take(action, peer), action == PeerAction::Register
                                                     ? "too many accounts made from this address"
                                                     : "too many password resets asked from this address");
}

void AccountActions::Counted(bool proved, std::string_view email, std::string_view peer) const
{
    if (proved)
    {
        m_limiter.SignedIn(email, peer);
    }
    else
    {
        m_limiter.SignInFailed(email, peer);
    }
}

Reply AccountActions::ErrorReply(int status, ErrorCode code, std::string_view message)
{
    return JsonReply(status, code,
                     Json { { "errcode", static_cast<int>(code) }, { "errmsg", std::string(message) } });
}

Reply AccountActions::Handle(std::string_view action, std::string_view contentType, std::string_view body,
                             std::string_view peer, std::string_view authorization)
{
    const auto& actions = Actions();
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&](const Action& a) { return a.name == action; });
    if (found == actions.end())
    {
        return ErrorReply(404, ErrorCode::UnknownAction, "unknown action");
    }
    // Parameters such as "; charset=UTF-8" may follow the type; letter case is not significant.
    std::string type(contentType.substr(0, contentType.find(';')));
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    type.erase(type.find_last_not_of(" \t") + 1);
    if (type != "application/x-www-form-urlencoded")
    {
        return Malformed("the body must be an application/x-www-form-urlencoded form");
    }
    auto form = ParseForm(body);
    if (!form)
    {
        return Malformed(form.Error());
    }
    auto values = ExpectFields(form.Value(), found->fields);
    if (!values)
    {
        return Malformed(values.Error());
    }
    Caller caller { .peer = peer };
    if (found->ownData)
    {
        if (auto refused = Authorise(values.Value()[0], authorization, peer, caller.session))
        {
            return *refused;
        }
    }
    return (this->*found->run)(values.Value(), caller);
}

std::optional<Reply> AccountActions::Authorise(std::string_view email, std::string_view authorization,
                                               std::string_view peer, std::optional<SessionRecord>& session)
{
    if (authorization.empty() && m_settings.allowUnauthenticated)
    {
        return std::nullopt;
    }
    // Looked up by the token alone: whether the address has an account changes nothing here.
    const std::string token = SessionTokens::BearerToken(authorization);
    if (!token.empty())
    {
        auto checked = m_sessions.Check(token, email);
        if (!checked)
        {
            return StorageFault(checked.Error());
        }
        if (checked.Value())
        {
            session = std::move(checked).Value();
            return std::nullopt;
        }
    }
    if (auto held = HeldBack(email, peer))
    {
        return *held;
    }
    Counted(false, email, peer);
    return ErrorReply(401, ErrorCode::WrongCredentials, kNoAccess);
}

Reply AccountActions::SignedIn(const Account& account, const std::string& provedPassword)
{
    auto token = m_sessions.Begin(account.id);
    if (!token)
    {
        return StorageFault(token.Error());
    }
    // The app reads "Theme", "chapter" and "section" as texts and does nothing with them; these
    // fixed values only keep the members present.
    return Success(Json { { "email", account.email },
                          { "pass", provedPassword },
                          { "fname", account.fname },
                          { "lname", account.lname },
                          { "Theme", "0" },
                          { "chapter", "1" },
                          { "section", "1" },
                          { "profile_max_count", kProfileSlots },
                          { "session_token", token.Value() } });
}

bool AccountActions::ProvesPassword(const Account& account, std::string_view password) const
{
    if (!account.passwordHash)
    {
        // A social account has no password; its sign-in reply handed out the empty one.
        ProveNothing(password);
        return password.empty();
    }
    const bool current = m_hasher.Verify(*account.passwordHash, password);
    const bool reset = account.resetHash && m_hasher.VerifySecret(*account.resetHash, password);
    return current || reset;
}

void AccountActions::ProveNothing(std::string_view password) const
{
    m_hasher.VerifyAgainstNothing(password.substr(0, kMaxPasswordBytes));
}

Reply AccountActions::Login(const Values& values, const Caller& caller)
{
    const std::string_view peer = caller.peer;
    const std::string& email = values[0];
    const std::string& password = values[1];
    // Checked before anything else, so that a guess made while waiting costs no hash and
    // tells nothing.
    if (auto held = HeldBack(email, peer))
    {
        return *held;
    }
    const auto found = IsPlausibleEmail(email) ? m_store.FindAccount(email)
                                               : engine::Result<std::optional<Account>>::Ok(std::nullopt);
    if (!found)
    {
        return StorageFault(found.Error());
    }
    const std::optional<Account>& account = found.Value();
    if (!account || !account->passwordHash || !IsAcceptablePassword(password))
    {
        ProveNothing(password);
        Counted(false, email, peer);
        return NoAccess();
    }
    // Both are always checked; the reset password's check is a fast hash, so how long a sign-in
    // takes does not tell whether a reset is pending.
    const bool current = m_hasher.Verify(*account->passwordHash, password);
    const bool resetMatches = account->resetHash && m_hasher.VerifySecret(*account->resetHash, password);
    const bool reset = resetMatches && !current;
    Counted(current || reset, email, peer);
    if (!current && !reset)
    {
        return NoAccess();
    }
    // Using either password settles a pending reset: the one used is the password from now on.
    std::optional<std::string> settled;
    if (reset)
    {
        // The reset password becomes the password, kept as every password is.
        auto hashed = m_hasher.Hash(password);
        if (!hashed)
        {
            return StorageFault(hashed.Error());
        }
        settled = std::move(hashed).Value();
    }
    else if (account->resetHash)
    {
        settled = account->passwordHash;
    }
    else if (m_hasher.NeedsRehash(*account->passwordHash))
    {
        auto rehashed = m_hasher.Hash(password);
        if (!rehashed)
        {
            return StorageFault(rehashed.Error());
        }
        settled = std::move(rehashed).Value();
    }
    if (settled)
    {
        // Changed means a newer reset or sign-in got there first; this sign-in still stands.
        const auto written = m_store.SettlePassword(*account, *settled);
        if (!written)
        {
            return StorageFault(written.Error());
        }
        // A completed reset changed the password: whoever signed in with the old one is out.
        if (reset && written.Value() == StoreOutcome::Done)
        {
            if (auto ended = m_sessions.EndAll(account->id); !ended)
            {
                return StorageFault(ended.Error());
            }
        }
    }
    return SignedIn(*account, password);
}

Reply AccountActions::SocialLogin(const Values& values, const Caller&)
{
    const std::string& name = values[0];
    const std::string& email = values[1];
    if (!m_settings.allowSocialLogin)
    {
        return Refusal(ErrorCode::SocialLoginRefused, "social sign-in is turned off on this server");
    }
    if (!IsPlausibleEmail(email) || !IsAcceptableName(name))
    {
        return Refusal(ErrorCode::InvalidValue, "the e-mail or the name is not acceptable");
    }
    auto found = m_store.FindAccount(email);
    if (found && !found.Value())
    {
        const auto made = m_store.CreateAccount(Account { .email = email, .fname = name });
        if (!made)
        {
            return StorageFault(made.Error());
        }
        // Made now, or by a request that raced this one: read back whichever it was.
        found = m_store.FindAccount(email);
    }
    if (!found || !found.Value())
    {
        return StorageFault(found ? "a new account vanished" : found.Error());
    }
    const Account& account = *found.Value();
    if (account.passwordHash)
    {
        // Naming an address must not open an account that is guarded by a password.
        return Refusal(ErrorCode::SocialLoginRefused, "this address signs in with its password");
    }
    return SignedIn(account, "");
}

Reply AccountActions::RegUser(const Values& values, const Caller& caller)
{
    const std::string_view peer = caller.peer;
    const std::string& fname = values[0];
    const std::string& lname = values[1];
    const std::string& email = values[2];
    const std::string& password = values[3];
    if (!IsPlausibleEmail(email) || !IsAcceptablePassword(password) || !IsAcceptableName(fname) ||
        !IsAcceptableName(lname))
    {
        return Refusal(ErrorCode::InvalidValue, "the e-mail, the password or a name is not acceptable");
    }
    // Taken before the address is looked up: the reply tells whether it has an account.
    if (auto held = HeldBack(PeerAction::Register, peer))
    {
        return *held;
    }
    // Checked before hashing as well as by the insert, so that a taken address costs no hash.
    const auto existing = m_store.FindAccount(email);
    if (!existing)
    {
        return StorageFault(existing.Error());
    }
    if (existing.Value())
    {
        return Refusal(ErrorCode::EmailTaken, "this e-mail has an account already");
    }
    auto hash = m_hasher.Hash(password);
    if (!hash)
    {
        return StorageFault(hash.Error());
    }
    const auto made = m_store.CreateAccount(
        Account { .email = email, .fname = fname, .lname = lname, .passwordHash = std::move(hash).Value() });
    if (!made)
    {
        return StorageFault(made.Error());
    }
    if (made.Value() == StoreOutcome::EmailTaken)
    {
        return Refusal(ErrorCode::EmailTaken, "this e-mail has an account already");
    }
    return Success();
}

Reply AccountActions::ForgetPwd(const Values& values, const Caller& caller)
{
    const std::string& email = values[0];
    if (auto held = HeldBack(PeerAction::Reset, caller.peer))
    {
        return *held;
    }
    // Rationed per account too, so that no flood from many addresses can mail one owner for ever,
    // while a device that signed in to the account before keeps its own ration.
    if (auto held = TooMany(m_limiter.TakeAccountReset(email, caller.peer),
                            "too many password resets asked for this address"))
    {
        return *held;
    }
    const auto found = IsPlausibleEmail(email) ? m_store.FindAccount(email)
                                               : engine::Result<std::optional<Account>>::Ok(std::nullopt);
    if (!found)
    {
        return StorageFault(found.Error());
    }
    // The new password is drawn and hashed whether or not there is an account to reset: an
    // address without an account (or without a password) is answered as any other, after the
    // same work.
    const std::string password = NewResetPassword();
    const std::string hash = PasswordHasher::HashSecret(password);
    if (!found.Value() || !found.Value()->passwordHash)
    {
        return Success();
    }
    // The old password keeps working beside the new one until either is used, so that someone
    // who only knows the address cannot lock its owner out.
    const auto written = m_store.SetResetHash(email, hash);
    if (!written)
    {
        return StorageFault(written.Error());
    }
    if (written.Value() != StoreOutcome::Done)
    {
        return Success();
    }
    const auto sent = SendResetMail(found.Value()->email, password);
    if (!sent)
    {
        return StorageFault(sent.Error());
    }
    return Success();
}

engine::Status AccountActions::SendResetMail(const std::string& email, const std::string& password)
{
    // A missing setting is an error rather than a quiet skip: ForgetPwd would otherwise report
    // success for a password that nobody receives.
    if (m_settings.outboxFile.empty())
    {
        return engine::Status::Fail("no outbox file is set for reset mail");
    }
    const std::string mail = "To: " + email + "\nYour new Storyglass password: " + password +
                             "\n(Your old password works too, until you sign in with one of them.)\n\n";
    // Held over open, write and close, so that mails of requests running side by side do not mix.
    // O_APPEND puts each write at the end of the file even if another process has added to it.
    std::lock_guard lock(m_outboxMutex);
    // Mode 0600 keeps the passwords in the file to its owner, but it applies when the file is
    // created; an existing file keeps the rights it has.
    const int fd = ::open(m_settings.outboxFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        return engine::Status::Fail("cannot open " + m_settings.outboxFile + ": " + std::strerror(errno));
    }
    const bool written = ::write(fd, mail.data(), mail.size()) == static_cast<ssize_t>(mail.size());
    // Closed in a statement of its own, so that the descriptor is released after a failed write
    // too. A short write counts as failed, though the part already written stays in the file.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
    {
        return engine::Status::Fail("cannot write " + m_settings.outboxFile);
    }
    // The log is read by more people than the mail is meant for: no address in it.
    engine::Log::Info("reset mail written to " + m_settings.outboxFile);
    return engine::Status::Ok();
}

Reply AccountActions::GetProgress(const Values& values, const Caller&)
{
    const auto progress = m_store.AccountProgress(values[0]);
    if (!progress)
    {
        return StorageFault(progress.Error());
    }
    if (!progress.Value())
    {
        return NoAccess();
    }
    return Success(ProgressJson(*progress.Value()));
}

Reply AccountActions::GetProfiles(const Values& values, const Caller&)
{
    const auto profiles = m_store.Profiles(values[0]);
    if (!profiles)
    {
        return StorageFault(profiles.Error());
    }
    if (!profiles.Value())
    {
        return NoAccess();
    }
    Json list = Json::array();
    for (const ProfileRecord& profile : *profiles.Value())
    {
        // The list spells the picture member "profile_sprite_Idx", unlike the forms.
        Json element { { "profile_num", profile.profileNum },
                       { "profile_sprite_Idx", profile.spriteIdx },
                       { "profile_name", profile.name },
                       { "profile_isadded", profile.isAdded } };
        element.update(ProgressJson(profile.progress));
        list.push_back(std::move(element));
    }
    return Success(std::move(list));
}

Reply AccountActions::WriteProfile(const Values& values, std::size_t first, ProfileWrite mode)
{
    const ProfileParse parsed = ParseProfileRecord(values, first);
    if (!parsed.profile)
    {
        return ProfileRefusal(parsed);
    }
    const auto written = m_store.WriteProfile(values[0], *parsed.profile, mode);
    if (!written)
    {
        return StorageFault(written.Error());
    }
    switch (written.Value())
    {
    case StoreOutcome::Done:
        return Success();
    case StoreOutcome::NoSuchAccount:
        return NoAccess();
    case StoreOutcome::SlotTaken:
        return Refusal(ErrorCode::SlotTaken, "this profile slot is in use");
    default:
        return Refusal(ErrorCode::NoSuchProfile, "this profile slot is empty");
    }
}

Reply AccountActions::ProgressUpdateAdd(const Values& values, const Caller& caller)
{
    const std::string_view peer = caller.peer;
    // The record is checked before the password, so a malformed upload costs no hash.
    const ProfileParse parsed = ParseProfileRecord(values, 2);
    if (!parsed.profile)
    {
        return ProfileRefusal(parsed);
    }
    if (auto held = HeldBack(values[0], peer))
    {
        return *held;
    }
    const auto found = m_store.FindAccount(values[0]);
    if (!found)
    {
        return StorageFault(found.Error());
    }
    if (!found.Value() || values[1].size() > kMaxPasswordBytes)
    {
        ProveNothing(values[1]);
        Counted(false, values[0], peer);
        return NoAccess();
    }
    const bool proved = ProvesPassword(*found.Value(), values[1]);
    // The upload checks a password as a sign-in does, so it is counted as one.
    Counted(proved, values[0], peer);
    if (!proved)
    {
        return NoAccess();
    }
    return WriteProfile(values, 2, ProfileWrite::Upsert);
}

Reply AccountActions::AddProfile(const Values& values, const Caller&)
{
    return WriteProfile(values, 1, ProfileWrite::Insert);
}

Reply AccountActions::UpdateProfile(const Values& values, const Caller&)
{
    return WriteProfile(values, 1, ProfileWrite::Update);
}

Reply AccountActions::DelProfile(const Values& values, const Caller&)
{
    const auto slot = ParseInt32(values[1]);
    if (!slot)
    {
        return Malformed("field 'profile_num' is not a decimal 32-bit integer");
    }
    if (*slot < 0 || *slot >= kProfileSlots)
    {
        return Refusal(ErrorCode::InvalidValue, "profile_num must lie between 0 and 5");
    }
    const auto removed = m_store.DeleteProfile(values[0], *slot);
    if (!removed)
    {
        return StorageFault(removed.Error());
    }
    if (removed.Value() == StoreOutcome::NoSuchAccount)
    {
        return NoAccess();
    }
    return removed.Value() == StoreOutcome::Done
               ? Success()
               : Refusal(ErrorCode::NoSuchProfile, "this profile slot is empty");
}

Reply AccountActions::DelUser(const Values& values, const Caller&)
{
    // The account's sessions go with it, through the foreign key's cascade.
    const auto removed = m_store.DeleteAccount(values[0]);
    if (!removed)
    {
        return StorageFault(removed.Error());
    }
    // The app takes the exact "errmsg" "ok" of Success as the confirmation.
    return removed.Value() == StoreOutcome::Done ? Success() : NoAccess();
}

Reply AccountActions::Logout(const Values& values, const Caller& caller)
{
    std::int64_t accountId = 0;
    if (caller.session)
    {
        accountId = caller.session->accountId;
    }
    else
    {
        // Served without a session only where unauthenticated requests are allowed.
        const auto found = m_store.FindAccount(values[0]);
        if (!found)
        {
            return StorageFault(found.Error());
        }
        if (!found.Value())
        {
            return NoAccess();
        }
        accountId = found.Value()->id;
    }
    if (auto ended = m_sessions.EndAll(accountId); !ended)
    {
        return StorageFault(ended.Error());
    }
    return Success();
}

} // namespace account_server
