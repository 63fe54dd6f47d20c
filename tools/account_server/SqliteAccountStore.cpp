#include "account_server/SqliteAccountStore.h"

#include "account_server/StoreSql.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace account_server {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    fname TEXT NOT NULL,
    lname TEXT NOT NULL,
    password_hash TEXT,
    reset_hash TEXT
);
CREATE TABLE IF NOT EXISTS profiles (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
)sql" SG_PROFILE_COLUMNS ") WITHOUT ROWID;\n";

template <class T> engine::Result<T> Failed(sqlite3* db, std::string_view what)
{
    return engine::Result<T>::Fail(std::string(what) + ": " + sqlite3_errmsg(db));
}

// One prepared statement; values are only ever bound, never spliced into the text.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text)
    {
        Check(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value)
    {
        Check(sqlite3_bind_int64(m_stmt, index, value));
        return *this;
    }
    // NULL for an empty optional.
    Statement& BindOptional(int index, const std::optional<std::string>& text)
    {
        return text ? Bind(index, std::string_view(*text)) : BindNull(index);
    }
    Statement& BindNull(int index)
    {
        Check(sqlite3_bind_null(m_stmt, index));
        return *this;
    }
    // Binds the profile's ten values from `first` on, in the order of the profiles table.
    Statement& BindProfile(int first, const ProfileRecord& profile)
    {
        Bind(first, std::int64_t { profile.spriteIdx }).Bind(first + 1, profile.name);
        Bind(first + 2, std::int64_t { profile.isAdded });
        const Progress& p = profile.progress;
        const std::int32_t values[] = { p.pirateChapter, p.pirateLesson,   p.royauteChapter,
                                        p.royauteLesson, p.animalsChapter, p.animalsLesson };
        for (int i = 0; i < 6; ++i)
        {
            Bind(first + 3 + i, std::int64_t { values[i] });
        }
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE, or the first error of preparing, binding or stepping.
    int Step()
    {
        if (m_rc == SQLITE_OK || m_rc == SQLITE_ROW)
        {
            m_rc = sqlite3_step(m_stmt);
        }
        return m_rc;
    }
    // Runs a statement that returns no rows.
    bool Run() { return Step() == SQLITE_DONE; }

    std::string Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                    : std::string();
    }
    std::optional<std::string> OptionalText(int column) const
    {
        return sqlite3_column_type(m_stmt, column) == SQLITE_NULL ? std::nullopt
                                                                  : std::optional(Text(column));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::int32_t Int32(int column) const { return sqlite3_column_int(m_stmt, column); }
    int Changes() const { return sqlite3_changes(m_db); }

private:
    void Check(int rc)
    {
        if (m_rc == SQLITE_OK && rc != SQLITE_OK)
        {
            m_rc = rc;
        }
    }

    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_stmt { nullptr };
    int m_rc { SQLITE_OK };
};

enum class Lock
{
    Read,
    // Taken up front, so that a second process on the same file waits at the start instead of
    // failing half-way.
    Write,
};

// BEGIN now, ROLLBACK unless committed.
class Transaction
{
public:
    Transaction(sqlite3* db, Lock lock) : m_db(db)
    {
        const char* begin = lock == Lock::Write ? "BEGIN IMMEDIATE" : "BEGIN";
        m_open = sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction()
    {
        if (m_open)
        {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    bool IsOpen() const { return m_open; }
    bool Commit()
    {
        m_open = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK;
        return !m_open;
    }

private:
    sqlite3* m_db;
    bool m_open { false };
};

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

ProfileRecord ReadProfile(const Statement& row, int first)
{
    ProfileRecord profile;
    profile.profileNum = row.Int32(first);
    profile.spriteIdx = row.Int32(first + 1);
    profile.name = row.Text(first + 2);
    profile.isAdded = row.Int32(first + 3);
    profile.progress = Progress { row.Int32(first + 4), row.Int32(first + 5), row.Int32(first + 6),
                                  row.Int32(first + 7), row.Int32(first + 8), row.Int32(first + 9) };
    return profile;
}

using Outcome = engine::Result<StoreOutcome>;

engine::Result<std::optional<std::int64_t>> FindAccountId(sqlite3* db, std::string_view email)
{
    Statement select(db, "SELECT id FROM accounts WHERE email = ?");
    select.Bind(1, email);
    const int rc = select.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    {
        return Failed<std::optional<std::int64_t>>(db, "cannot read an account");
    }
    return engine::Result<std::optional<std::int64_t>>::Ok(rc == SQLITE_ROW ? std::optional(select.Int(0))
                                                                            : std::nullopt);
}

// Runs `write` with the account's id in one write transaction: NoSuchAccount when there is no
// such account, else Done when `write` changed a row and `unchanged` when it did not. `write`
// gives no value when its statement failed.
Outcome WriteForAccount(sqlite3* db, std::string_view email, const std::string& what, StoreOutcome unchanged,
                        const std::function<std::optional<bool>(std::int64_t)>& write)
{
    Transaction transaction(db, Lock::Write);
    const auto id = FindAccountId(db, email);
    if (!transaction.IsOpen() || !id)
    {
        return Failed<StoreOutcome>(db, "cannot " + what);
    }
    if (!id.Value())
    {
        return Outcome::Ok(StoreOutcome::NoSuchAccount);
    }
    const std::optional<bool> changed = write(*id.Value());
    if (!changed || !transaction.Commit())
    {
        return Failed<StoreOutcome>(db, "cannot " + what);
    }
    return Outcome::Ok(*changed ? StoreOutcome::Done : unchanged);
}

} // namespace

engine::Result<std::unique_ptr<AccountStore>> SqliteAccountStore::Open(const std::string& folder)
{
    using Opened = engine::Result<std::unique_ptr<AccountStore>>;
    const auto folderMade = MakeDataFolder(folder);
    if (!folderMade)
    {
        return Opened::Fail(folderMade.Error());
    }
    const std::string path = (std::filesystem::path(folder) / "accounts.sqlite3").string();
    // Made owner-only before SQLite sees it; its -wal and -shm files take the same mode.
    const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (made < 0)
    {
        return Opened::Fail("cannot create " + path + ": " + std::strerror(errno));
    }
    ::close(made);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<AccountStore> store(new SqliteAccountStore(db));
    if (rc != SQLITE_OK)
    {
        return Opened::Fail("cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    Statement journal(db, "PRAGMA journal_mode=WAL");
    if (journal.Step() != SQLITE_ROW || journal.Text(0) != "wal")
    {
        return Failed<std::unique_ptr<AccountStore>>(db, "cannot turn on write-ahead logging in " + path);
    }
    if (!Exec(db, "PRAGMA synchronous=FULL") || !Exec(db, "PRAGMA foreign_keys=ON"))
    {
        return Failed<std::unique_ptr<AccountStore>>(db, "cannot set up " + path);
    }
    Statement version(db, "PRAGMA user_version");
    if (version.Step() != SQLITE_ROW)
    {
        return Failed<std::unique_ptr<AccountStore>>(db, "cannot read " + path);
    }
    if (version.Int(0) > kSchemaVersion)
    {
        return Opened::Fail(path + " was written by a newer server (schema " +
                            std::to_string(version.Int(0)) + ")");
    }
    if (!Exec(db, kSchema) || !Exec(db, "PRAGMA user_version=1"))
    {
        return Failed<std::unique_ptr<AccountStore>>(db, "cannot create the tables of " + path);
    }
    return Opened::Ok(std::move(store));
}

SqliteAccountStore::~SqliteAccountStore()
{
    sqlite3_close_v2(m_db);
}

engine::Result<std::optional<Account>> SqliteAccountStore::FindAccount(std::string_view email)
{
    using Found = engine::Result<std::optional<Account>>;
    std::lock_guard lock(m_mutex);
    Statement select(
        m_db, "SELECT id, email, fname, lname, password_hash, reset_hash FROM accounts WHERE email = ?");
    select.Bind(1, email);
    const int rc = select.Step();
    if (rc == SQLITE_DONE)
    {
        return Found::Ok(std::nullopt);
    }
    if (rc != SQLITE_ROW)
    {
        return Failed<std::optional<Account>>(m_db, "cannot read an account");
    }
    return Found::Ok(Account { select.Int(0), select.Text(1), select.Text(2), select.Text(3),
                               select.OptionalText(4), select.OptionalText(5) });
}

Outcome SqliteAccountStore::CreateAccount(const Account& account)
{
    std::lock_guard lock(m_mutex);
    Statement insert(m_db, "INSERT INTO accounts (email, fname, lname, password_hash) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT (email) DO NOTHING");
    insert.Bind(1, account.email)
        .Bind(2, account.fname)
        .Bind(3, account.lname)
        .BindOptional(4, account.passwordHash);
    if (!insert.Run())
    {
        return Failed<StoreOutcome>(m_db, "cannot create an account");
    }
    return Outcome::Ok(insert.Changes() == 1 ? StoreOutcome::Done : StoreOutcome::EmailTaken);
}

Outcome SqliteAccountStore::SetResetHash(std::string_view email, const std::string& resetHash)
{
    std::lock_guard lock(m_mutex);
    Statement update(m_db, "UPDATE accounts SET reset_hash = ? WHERE email = ?");
    update.Bind(1, resetHash).Bind(2, email);
    if (!update.Run())
    {
        return Failed<StoreOutcome>(m_db, "cannot record a password reset");
    }
    return Outcome::Ok(update.Changes() == 1 ? StoreOutcome::Done : StoreOutcome::NoSuchAccount);
}

Outcome SqliteAccountStore::SettlePassword(const Account& asRead, const std::string& newPasswordHash)
{
    std::lock_guard lock(m_mutex);
    Statement update(m_db, "UPDATE accounts SET password_hash = ?, reset_hash = NULL "
                           "WHERE id = ? AND password_hash IS ? AND reset_hash IS ?");
    update.Bind(1, newPasswordHash)
        .Bind(2, asRead.id)
        .BindOptional(3, asRead.passwordHash)
        .BindOptional(4, asRead.resetHash);
    if (!update.Run())
    {
        return Failed<StoreOutcome>(m_db, "cannot change a password");
    }
    return Outcome::Ok(update.Changes() == 1 ? StoreOutcome::Done : StoreOutcome::Changed);
}

Outcome SqliteAccountStore::DeleteAccount(std::string_view email)
{
    std::lock_guard lock(m_mutex);
    // The profiles go with it through the foreign key's cascade, in the same statement.
    Statement remove(m_db, "DELETE FROM accounts WHERE email = ?");
    remove.Bind(1, email);
    if (!remove.Run())
    {
        return Failed<StoreOutcome>(m_db, "cannot delete an account");
    }
    return Outcome::Ok(remove.Changes() == 1 ? StoreOutcome::Done : StoreOutcome::NoSuchAccount);
}

engine::Result<std::optional<std::vector<ProfileRecord>>> SqliteAccountStore::Profiles(std::string_view email)
{
    using Listed = engine::Result<std::optional<std::vector<ProfileRecord>>>;
    std::lock_guard lock(m_mutex);
    // One read transaction, so that the account and its profiles are seen at one moment.
    Transaction transaction(m_db, Lock::Read);
    const auto id = FindAccountId(m_db, email);
    if (!transaction.IsOpen() || !id)
    {
        return Failed<std::optional<std::vector<ProfileRecord>>>(m_db, "cannot list profiles");
    }
    if (!id.Value())
    {
        return Listed::Ok(std::nullopt);
    }
    Statement select(m_db, "SELECT profile_num, sprite_idx, name, is_added, " SG_PROGRESS_COLUMNS
                           " FROM profiles WHERE account_id = ? ORDER BY profile_num");
    select.Bind(1, *id.Value());
    std::vector<ProfileRecord> profiles;
    int rc = select.Step();
    for (; rc == SQLITE_ROW; rc = select.Step())
    {
        profiles.push_back(ReadProfile(select, 0));
    }
    if (rc != SQLITE_DONE)
    {
        return Failed<std::optional<std::vector<ProfileRecord>>>(m_db, "cannot list profiles");
    }
    return Listed::Ok(std::move(profiles));
}

Outcome SqliteAccountStore::WriteProfile(std::string_view email, const ProfileRecord& profile,
                                         ProfileWrite mode)
{
    const char* sql = ProfileWriteSql(mode);
    const StoreOutcome unchanged =
        mode == ProfileWrite::Insert ? StoreOutcome::SlotTaken : StoreOutcome::NoSuchProfile;
    std::lock_guard lock(m_mutex);
    return WriteForAccount(
        m_db, email, "write a profile", unchanged, [&](std::int64_t id) -> std::optional<bool> {
            Statement write(m_db, sql);
            write.BindProfile(1, profile).Bind(10, id).Bind(11, std::int64_t { profile.profileNum });
            return write.Run() ? std::optional(write.Changes() == 1) : std::nullopt;
        });
}

Outcome SqliteAccountStore::DeleteProfile(std::string_view email, std::int32_t profileNum)
{
    std::lock_guard lock(m_mutex);
    return WriteForAccount(m_db, email, "delete a profile", StoreOutcome::NoSuchProfile,
                           [&](std::int64_t id) -> std::optional<bool> {
                               Statement remove(
                                   m_db, "DELETE FROM profiles WHERE account_id = ? AND profile_num = ?");
                               remove.Bind(1, id).Bind(2, std::int64_t { profileNum });
                               return remove.Run() ? std::optional(remove.Changes() == 1) : std::nullopt;
                           });
}

engine::Result<std::string> SqliteAccountStore::IntegrityCheck()
{
    std::lock_guard lock(m_mutex);
    Statement check(m_db, "PRAGMA integrity_check");
    if (check.Step() != SQLITE_ROW)
    {
        return Failed<std::string>(m_db, "cannot check the database");
    }
    return engine::Result<std::string>::Ok(check.Text(0));
}

} // namespace account_server
