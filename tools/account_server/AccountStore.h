#pragma once

#include "platform/runtime/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace account_server {

// How far a child has come in the three themes; 1 everywhere for a profile that never played.
struct Progress
{
    std::int32_t pirateChapter { 1 };
    std::int32_t pirateLesson { 1 };
    std::int32_t royauteChapter { 1 };
    std::int32_t royauteLesson { 1 };
    std::int32_t animalsChapter { 1 };
    std::int32_t animalsLesson { 1 };
    bool operator==(const Progress&) const = default;
};

// One child profile of an account, as the profile actions send it.
struct ProfileRecord
{
    // The character slot, 0 to kProfileSlots - 1; unique within an account.
    std::int32_t profileNum { 0 };
    std::int32_t spriteIdx { 0 };
    std::string name;
    // 1 or 0, as the app sends its flag.
    std::int32_t isAdded { 0 };
    Progress progress;
    bool operator==(const ProfileRecord&) const = default;
};

// The number of character slots an account has.
constexpr std::int32_t kProfileSlots = 6;

struct Account
{
    std::int64_t id { 0 };
    // As registered; lookups ignore the case of ASCII letters.
    std::string email;
    std::string fname;
    std::string lname;
    // Empty for an account made by a social sign-in, which has no password.
    std::optional<std::string> passwordHash;
    // The hash of a reset password that was sent out and not yet used (see SettlePassword).
    std::optional<std::string> resetHash;
};

// A signed-in session as stored: only the hash of its token is kept, never the token.
struct SessionRecord
{
    std::int64_t accountId { 0 };
    // The account's address as registered.
    std::string email;
    // Seconds since the epoch; the session holds while the clock is before it.
    std::int64_t expiresAt { 0 };
};

// What a write found, when it did not fail outright.
enum class StoreOutcome
{
    Done,
    EmailTaken,
    NoSuchAccount,
    NoSuchProfile,
    SlotTaken,
    // The row changed since it was read; nothing was written.
    Changed,
};

enum class ProfileWrite
{
    // Only into a free slot.
    Insert,
    // Only over a profile already in the slot.
    Update,
    // Either.
    Upsert,
};

// Creates the server's data folder, owner-only, when it is missing.
engine::Status MakeDataFolder(const std::string& folder);

// Where accounts and their profiles are kept. Every operation is safe to call from many threads
// at once, and every write is one transaction that holds under concurrent writers, also from
// other server processes sharing the database.
//
//   auto store = account_server::AccountStore::Open("/srv/accounts").Value();
//   auto made = store->CreateAccount({ .email = "ana@example.com", .fname = "Ana", ... });
//   auto profiles = store->Profiles("ana@example.com");
class AccountStore
{
public:
    // SQLite in "accounts.sqlite3" in `folder` (created owner-only if missing) when `database`
    // is empty; PostgreSQL when it is a "postgresql://" or "postgres://" URL, with up to
    // `connections` connections open at once.
    static engine::Result<std::unique_ptr<AccountStore>>
    Open(const std::string& folder, const std::string& database = {}, int connections = 8);
    virtual ~AccountStore() = default;

    // Accounts
    // The account registered under `email`, if any.
    virtual engine::Result<std::optional<Account>> FindAccount(std::string_view email) = 0;
    // Done, or EmailTaken when the address (ignoring ASCII case) has an account already.
    virtual engine::Result<StoreOutcome> CreateAccount(const Account& account) = 0;
    // Records a reset password's hash beside the password, replacing an earlier one.
    virtual engine::Result<StoreOutcome> SetResetHash(std::string_view email,
                                                      const std::string& resetHash) = 0;
    // Replaces the password hash and drops any pending reset, but only while both still hold
    // what the caller read (Changed otherwise), so a sign-in never undoes a newer reset.
    virtual engine::Result<StoreOutcome> SettlePassword(const Account& asRead,
                                                        const std::string& newPasswordHash) = 0;
    // Removes the account, all its profiles and all its sessions.
    virtual engine::Result<StoreOutcome> DeleteAccount(std::string_view email) = 0;

    // Sessions
    // Records a session of the account under the hash of its token, valid until `expiresAt`
    // (seconds since the epoch); the account's sessions that ended by `now` are dropped, and all
    // but its newest 19 before this one.
    virtual engine::Status AddSession(std::int64_t accountId, const std::string& tokenHash,
                                      std::int64_t expiresAt, std::int64_t now) = 0;
    // The session under this hash when it exists and has not ended at `now`.
    virtual engine::Result<std::optional<SessionRecord>> FindSession(const std::string& tokenHash,
                                                                     std::int64_t now) = 0;
    // Moves the end of a session that still exists.
    virtual engine::Status ExtendSession(const std::string& tokenHash, std::int64_t expiresAt) = 0;
    // Ends every session of the account.
    virtual engine::Status EndSessions(std::int64_t accountId) = 0;

    // Profiles
    // The account's profiles in slot order; empty when there is no such account.
    virtual engine::Result<std::optional<std::vector<ProfileRecord>>> Profiles(std::string_view email) = 0;
    // The account-level progress: that of the profile in slot 0, the account's own profile,
    // or the starting progress while it has none; empty when there is no such account.
    engine::Result<std::optional<Progress>> AccountProgress(std::string_view email);
    // Writes the record into its slot. Over a profile already there, each theme keeps the further
    // of the stored and the written progress (chapter first, then lesson): a late or replayed
    // upload never takes a child back.
    virtual engine::Result<StoreOutcome> WriteProfile(std::string_view email, const ProfileRecord& profile,
                                                      ProfileWrite mode) = 0;
    virtual engine::Result<StoreOutcome> DeleteProfile(std::string_view email, std::int32_t profileNum) = 0;

    // The database's own check of what it holds: "ok" when sound, else what is wrong.
    virtual engine::Result<std::string> IntegrityCheck() = 0;
};

} // namespace account_server
