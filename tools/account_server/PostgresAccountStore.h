#pragma once

#include "account_server/AccountStore.h"

#include <condition_variable>
#include <mutex>
#include <vector>

struct pg_conn;

namespace account_server {

// Accounts and their profiles in a PostgreSQL database that several server processes may share.
// Each operation is one transaction on a connection of a small pool; the unique address is a
// unique key on the address with ASCII letters in lower case, profile slots are the primary key
// of their table, and a profile write holds its account's key so that a concurrent deletion of
// the account waits for it instead of leaving it half-done.
class PostgresAccountStore : public AccountStore
{
public:
    // Connects once to check the database and create the tables when missing.
    static engine::Result<std::unique_ptr<AccountStore>> Open(const std::string& url, int connections);
    ~PostgresAccountStore() override;
    PostgresAccountStore(const PostgresAccountStore&) = delete;
    PostgresAccountStore& operator=(const PostgresAccountStore&) = delete;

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
    // Profiles without an account, and addresses whose key does not match them.
    engine::Result<std::string> IntegrityCheck() override;

    class Lease;
    // Closes every idle connection: after one broke, the others are unlikely to have survived.
    void DropIdle();

private:
    PostgresAccountStore(std::string url, int connections) : m_url(std::move(url)), m_max(connections) {}

    engine::Result<pg_conn*> Acquire();
    void Release(pg_conn* connection);

    std::string m_url;
    int m_max;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<pg_conn*> m_idle;
    int m_open { 0 };
};

} // namespace account_server
