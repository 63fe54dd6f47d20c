#pragma once

#include "account_server/AccountStore.h"

#include <mutex>

struct sqlite3;

namespace account_server {

// Accounts and their profiles in one SQLite file (WAL, every commit synced), shared by all
// request threads: one connection behind a mutex, since each operation is a few short statements
// and the slow part of a request, password hashing, never runs inside it. Writes take the write
// lock up front, so a second process on the same file waits instead of failing half-way.
class SqliteAccountStore : public AccountStore
{
public:
    // Opens or creates "accounts.sqlite3" in `folder`, creating the folder (owner only) too.
    static engine::Result<std::unique_ptr<AccountStore>> Open(const std::string& folder);
    ~SqliteAccountStore() override;
    SqliteAccountStore(const SqliteAccountStore&) = delete;
    SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

    engine::Result<std::optional<Account>> FindAccount(std::string_view email) override;
    engine::Result<StoreOutcome> CreateAccount(const Account& account) override;
    engine::Result<StoreOutcome> SetResetHash(std::string_view email, const std::string& resetHash) override;
    engine::Result<StoreOutcome> SettlePassword(const Account& asRead,
                                                const std::string& newPasswordHash) override;
    engine::Result<StoreOutcome> DeleteAccount(std::string_view email) override;
    engine::Status AddSession(std::int64_t accountId, const std::string& tokenHash, std::int64_t expiresAt,
                              std::int64_t now) override;
    engine::Result<std::optional<SessionRecord>> FindSession(const std::string& tokenHash,
                                                             std::int64_t now) override;
    engine::Status ExtendSession(const std::string& tokenHash, std::int64_t expiresAt) override;
    engine::Status EndSessions(std::int64_t accountId) override;
    engine::Result<std::optional<std::vector<ProfileRecord>>> Profiles(std::string_view email) override;
    engine::Result<StoreOutcome> WriteProfile(std::string_view email, const ProfileRecord& profile,
                                              ProfileWrite mode) override;
    engine::Result<StoreOutcome> DeleteProfile(std::string_view email, std::int32_t profileNum) override;
    // SQLite's own check of the file.
    engine::Result<std::string> IntegrityCheck() override;

private:
    explicit SqliteAccountStore(sqlite3* db) : m_db(db) {}

    std::mutex m_mutex;
    sqlite3* m_db { nullptr };
};

} // namespace account_server
