/*
 * Keeps accounts, profiles and sessions in one SQLite file behind a single connection. Opening
 * prepares the file, the connection's settings and the tables before a store is handed out. The
 * connection is opened without SQLite's own mutex, so each operation takes m_mutex before it
 * prepares a statement and holds it until its statements are gone. Operations of one statement
 * rely on SQLite's implicit transaction, while those that must look up the account first, or prune
 * before adding, open one themselves. Writes of accounts and profiles report by row count: one
 * changed row is success, and the caller names what none means.
 */
#include "account_server/SqliteAccountStore.h"

#include "account_server/StoreSql.h"
#include "platform/storage/Sqlite.h"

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

constexpr int kSchemaVersion = 2;
// How long SQLite keeps trying when another connection holds the lock, before the statement fails
// as busy.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    R"sql(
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
)sql" SG_PROFILE_COLUMNS ") WITHOUT ROWID;\n"
    "CREATE TABLE IF NOT EXISTS sessions (\n"
    "    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,\n" SG_SESSION_COLUMNS ");\n"
    "CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id);\n";

namespace sqlite = engine::sqlite;

template <class T> engine::Result<T> Failed(std::string_view what, std::string_view error)
{
    return engine::Result<T>::Fail(std::string(what) + ": " + std::string(error));
}

// Binds the profile's ten values from `first` on, in the order of the profiles table.
sqlite::Statement& BindProfile(sqlite::Statement& statement, int first, const ProfileRecord& profile)
{
    statement.Bind(first, std::int64_t { profile.spriteIdx }).Bind(first + 1, profile.name);
    statement.Bind(first + 2, std::int64_t { profile.isAdded });
    const Progress& p = profile.progress;
    // The order is that of the progress columns in the SQL; two values swapped here would be
    // stored without an error. With `first` 1, they take parameters 4 to 9.
    const std::int32_t values[] = { p.pirateChapter, p.pirateLesson,   p.royauteChapter,
                                    p.royauteLesson, p.animalsChapter, p.animalsLesson };
    for (int i = 0; i < 6; ++i)
    {
        statement.Bind(first + 3 + i, std::int64_t { values[i] });
    }
    return statement;
}

// Columns count from 0, while Bind's parameters count from 1. The row starts with profile_num,
// which BindProfile leaves to its caller, so the two offsets differ by one.
ProfileRecord ReadProfile(const sqlite::Statement& row, int first)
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

// Runs a write of one row: whether it changed one, or its failure.
engine::Result<bool> Changed(sqlite::Statement& write)
{
    if (!write.Run())
    {
        return engine::Result<bool>::Fail(write.Error());
    }
    // No changed row is not an error here: a skipped insert or a WHERE that matched nothing gives
    // false, and Judge gives it a meaning.
    return engine::Result<bool>::Ok(write.Changes() == 1);
}

// Done when a write changed its row, `unchanged` when it did not, or its failure.
Outcome Judge(std::string_view what, const engine::Result<bool>& changed, StoreOutcome unchanged)
{
    if (!changed)
    {
        return Failed<StoreOutcome>("cannot " + std::string(what), changed.Error());
    }
    return Outcome::Ok(changed.Value() ? StoreOutcome::Done : unchanged);
}

// Keeps a missing account (an empty optional) apart from a failed read. The id is sure to stay
// valid only inside the caller's transaction.
engine::Result<std::optional<std::int64_t>> FindAccountId(sqlite3* db, std::string_view email)
{
    sqlite::Statement select(db, "SELECT id FROM accounts WHERE email = ?");
    const sqlite::Step step = select.Bind(1, email).Next();
    if (step == sqlite::Step::Failed)
    {
        return Failed<std::optional<std::int64_t>>("cannot read an account", select.Error());
    }
    return engine::Result<std::optional<std::int64_t>>::Ok(
        step == sqlite::Step::Row ? std::optional(select.Int(0)) : std::nullopt);
}

// Runs `write` with the account's id in one write transaction: NoSuchAccount when there is no
// such account, else Done when `write` changed a row and `unchanged` when it did not. `write`
// fails with its statement's error.
Outcome WriteForAccount(sqlite3* db, std::string_view email, const std::string& what, StoreOutcome unchanged,
                        const std::function<engine::Result<bool>(std::int64_t)>& write)
{
    // The caller already holds m_mutex. The transaction starts before the lookup so that no other
    // connection can delete the account between finding its id and writing the row.
    sqlite::Transaction transaction(db, sqlite::Lock::Write);
    if (!transaction.IsOpen())
    {
        return Failed<StoreOutcome>("cannot " + what, transaction.Error());
    }
    const auto id = FindAccountId(db, email);
    if (!id)
    {
        return Failed<StoreOutcome>("cannot " + what, id.Error());
    }
    if (!id.Value())
    {
        // Nothing has been written yet, so there is nothing to commit.
        return Outcome::Ok(StoreOutcome::NoSuchAccount);
    }
    const engine::Result<bool> changed = write(*id.Value());
    // A failed write skips the commit and Judge reports its error. A failed commit must be
    // reported here, or Judge would answer Done for a row that was not kept.
    if (changed && !transaction.Commit())
    {
        return Failed<StoreOutcome>("cannot " + what, transaction.Error());
    }
    return Judge(what, changed, unchanged);
}

// Commits without waiting for the disk while it lives. For the session writes only: a session
// lost to a power cut costs one more sign-in, and waiting for the disk at every sign-in would
// cost every sign-in. Later synced commits still keep the order of everything before them.
class UnsyncedCommits
{
public:
    // Create it before a transaction begins and let it outlive that transaction, because SQLite
    // refuses to change this setting inside one. The setting belongs to the connection, so m_mutex
    // must be held for the whole life of the object, or other writes would commit unsynced too.
    explicit UnsyncedCommits(sqlite3* db) : m_db(db)
    {
        static_cast<void>(sqlite::Exec(m_db, "PRAGMA synchronous=NORMAL"));
    }
    // Puts back the level that Open chose; the two must be changed together.
    ~UnsyncedCommits() { static_cast<void>(sqlite::Exec(m_db, "PRAGMA synchronous=FULL")); }
    UnsyncedCommits(const UnsyncedCommits&) = delete;
    UnsyncedCommits& operator=(const UnsyncedCommits&) = delete;

private:
    sqlite3* m_db;
};

} // namespace

engine::Result<std::unique_ptr<AccountStore>> SqliteAccountStore::Open(const std::string& folder)
{
    using Opened = engine::Result<std::unique_ptr<AccountStore>>;
    const auto folderMade = MakeDataFolder(folder);
    if (!folderMade)
    {
        return folderMade.Propagate();
    }
    const std::string path = (std::filesystem::path(folder) / "accounts.sqlite3").string();
    // Made owner-only before SQLite sees it; its -wal and -shm files take the same mode.
    const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (made < 0)
    {
        return Opened::Fail("cannot create " + path + ": " + std::strerror(errno));
    }
    ::close(made);
    // The descriptor above is closed before SQLite opens the file: on POSIX, closing any
    // descriptor of a file drops the locks the process holds on it, SQLite's included.
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The store takes the handle before `rc` is looked at, since a failed open usually still
    // yields a handle that must be closed. Every early return below then closes it through the
    // destructor.
    std::unique_ptr<AccountStore> store(new SqliteAccountStore(db));
    if (rc != SQLITE_OK)
    {
        // The handle is null only when SQLite had no memory for it; the text then comes from the
        // code alone.
        return Opened::Fail("cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite::Statement journal(db, "PRAGMA journal_mode=WAL");
    if (journal.Next() != sqlite::Step::Row || journal.Text(0) != "wal")
    {
        return Failed<std::unique_ptr<AccountStore>>("cannot turn on write-ahead logging in " + path,
                                                     journal.Code() != 0 ? journal.Error() : journal.Text(0));
    }
    // Neither setting is stored in the file, so each connection must make them anew. Without
    // foreign_keys the cascades in the schema would do nothing, and deleting an account would
    // leave its profiles and sessions behind.
    for (const char* pragma : { "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON" })
    {
        if (engine::Status set = sqlite::Exec(db, pragma); !set)
        {
            return Failed<std::unique_ptr<AccountStore>>("cannot set up " + path, set.Error());
        }
    }
    sqlite::Statement version(db, "PRAGMA user_version");
    if (version.Next() != sqlite::Step::Row)
    {
        return Failed<std::unique_ptr<AccountStore>>("cannot read " + path, version.Error());
    }
    // A new file reads as 0 and passes. The test comes before the tables are touched, so that a
    // file with a higher number keeps its schema.
    if (version.Int(0) > kSchemaVersion)
    {
        return Opened::Fail(path + " was written by a newer server (schema " +
                            std::to_string(version.Int(0)) + ")");
    }
    // The number is written last: if creating the tables fails, the file keeps its old number and
    // the next Open tries again. IF NOT EXISTS adds missing tables but never alters an existing
    // one, so a changed column needs a step of its own.
    for (const char* sql : { kSchema, "PRAGMA user_version=2" })
    {
        if (engine::Status created = sqlite::Exec(db, sql); !created)
        {
            return Failed<std::unique_ptr<AccountStore>>("cannot create the tables of " + path,
                                                         created.Error());
        }
    }
    return Opened::Ok(std::move(store));
}

SqliteAccountStore::~SqliteAccountStore()
{
    // Accepts null, which a failed open may leave.
    sqlite3_close_v2(m_db);
}

engine::Result<std::optional<Account>> SqliteAccountStore::FindAccount(std::string_view email)
{
    using Found = engine::Result<std::optional<Account>>;
    std::lock_guard lock(m_mutex);
    sqlite::Statement select(
        m_db, "SELECT id, email, fname, lname, password_hash, reset_hash FROM accounts WHERE email = ?");
    const sqlite::Step step = select.Bind(1, email).Next();
    if (step == sqlite::Step::Done)
    {
        return Found::Ok(std::nullopt);
    }
    if (step == sqlite::Step::Failed)
    {
        return Failed<std::optional<Account>>("cannot read an account", select.Error());
    }
    // The order follows the SELECT list. Both hashes may be NULL in the table, hence the optional
    // reads.
    return Found::Ok(Account { select.Int(0), select.Text(1), select.Text(2), select.Text(3),
                               select.OptionalText(4), select.OptionalText(5) });
}

Outcome SqliteAccountStore::CreateAccount(const Account& account)
{
    std::lock_guard lock(m_mutex);
    // A taken address becomes zero changed rows instead of a constraint error, so no separate
    // lookup is needed and two servers cannot both win. The id is SQLite's choice; account.id and
    // account.resetHash are not used.
    sqlite::Statement insert(m_db,
                             "INSERT INTO accounts (email, fname, lname, password_hash) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (email) DO NOTHING");
    insert.Bind(1, account.email)
        .Bind(2, account.fname)
        .Bind(3, account.lname)
        .BindOptional(4, account.passwordHash);
    return Judge("create an account", Changed(insert), StoreOutcome::EmailTaken);
}

Outcome SqliteAccountStore::SetResetHash(std::string_view email, const std::string& resetHash)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier reset hash, so only the latest one counts. The password hash stays as it
    // is.
    sqlite::Statement update(m_db, "UPDATE accounts SET reset_hash = ? WHERE email = ?");
    update.Bind(1, resetHash).Bind(2, email);
    return Judge("record a password reset", Changed(update), StoreOutcome::NoSuchAccount);
}

Outcome SqliteAccountStore::SettlePassword(const Account& asRead, const std::string& newPasswordHash)
{
    std::lock_guard lock(m_mutex);
    // Compares and sets in one statement: the row changes only if both hashes are still those in
    // `asRead`. Of two requests that read the same state, the second matches nothing once the
    // first has stored a different hash, and gets Changed, as it does when the account is gone. IS
    // is needed because "= NULL" is never true, so an account without a reset hash would never
    // match. Clearing reset_hash here lets a reset serve once.
    sqlite::Statement update(m_db, "UPDATE accounts SET password_hash = ?, reset_hash = NULL "
                                   "WHERE id = ? AND password_hash IS ? AND reset_hash IS ?");
    update.Bind(1, newPasswordHash)
        .Bind(2, asRead.id)
        .BindOptional(3, asRead.passwordHash)
        .BindOptional(4, asRead.resetHash);
    return Judge("change a password", Changed(update), StoreOutcome::Changed);
}

Outcome SqliteAccountStore::DeleteAccount(std::string_view email)
{
    std::lock_guard lock(m_mutex);
    // The profiles go with it through the foreign key's cascade, in the same statement.
    sqlite::Statement remove(m_db, "DELETE FROM accounts WHERE email = ?");
    remove.Bind(1, email);
    // Sessions go by the same cascade. Changed wants exactly 1, so its count must cover the
    // account's row alone and not the cascaded ones.
    return Judge("delete an account", Changed(remove), StoreOutcome::NoSuchAccount);
}

engine::Status SqliteAccountStore::AddSession(std::int64_t accountId, const std::string& tokenHash,
                                              std::int64_t expiresAt, std::int64_t now)
{
    std::lock_guard lock(m_mutex);
    // Declared between the lock and the transaction on purpose: destruction runs backwards, so the
    // transaction ends first, then the sync level returns, then the mutex opens.
    const UnsyncedCommits unsynced(m_db);
    sqlite::Transaction transaction(m_db, sqlite::Lock::Write);
    // Ended ones, and all but the newest few: every start of the app signs in anew.
    sqlite::Statement ended(
        m_db, "DELETE FROM sessions WHERE account_id = ?1 AND (expires_at <= ?2 OR token_hash IN "
              "(SELECT token_hash FROM sessions WHERE account_id = ?1 ORDER BY expires_at DESC "
              "LIMIT -1 OFFSET " SG_SESSIONS_KEPT "))");
    // LIMIT -1 means no limit, so the subquery above names all rows after the first
    // SG_SESSIONS_KEPT, latest end first. The pruning runs before this insert, so the account may
    // end up with that many sessions plus the new one.
    sqlite::Statement insert(m_db,
                             "INSERT INTO sessions (account_id, token_hash, expires_at) VALUES (?, ?, ?)");
    insert.Bind(1, accountId).Bind(2, tokenHash).Bind(3, expiresAt);
    // The chain stops at the first failure, so Commit is reached only when both statements ran.
    // The insert fails on its foreign key if the account has been deleted meanwhile.
    if (!transaction.IsOpen() || !ended.Bind(1, accountId).Bind(2, now).Run() || !insert.Run() ||
        !transaction.Commit())
    {
        return engine::Status::Fail("cannot record a session: " + ended.Error() + insert.Error() +
                                    transaction.Error());
    }
    return engine::Status::Ok();
}

engine::Result<std::optional<SessionRecord>> SqliteAccountStore::FindSession(const std::string& tokenHash,
                                                                             std::int64_t now)
{
    using Found = engine::Result<std::optional<SessionRecord>>;
    std::lock_guard lock(m_mutex);
    // The end itself is outside the session: one with expires_at 1000 is found at 999 but not at
    // 1000, matching the "<=" in AddSession's cleanup. The join supplies the address that
    // SessionTokens::Check compares.
    sqlite::Statement select(m_db, "SELECT s.account_id, a.email, s.expires_at FROM sessions s "
                                   "JOIN accounts a ON a.id = s.account_id WHERE s.token_hash = ? AND "
                                   "s.expires_at > ?");
    const sqlite::Step step = select.Bind(1, tokenHash).Bind(2, now).Next();
    if (step == sqlite::Step::Failed)
    {
        return Failed<std::optional<SessionRecord>>("cannot read a session", select.Error());
    }
    if (step == sqlite::Step::Done)
    {
        return Found::Ok(std::nullopt);
    }
    return Found::Ok(SessionRecord { select.Int(0), select.Text(1), select.Int(2) });
}

engine::Status SqliteAccountStore::ExtendSession(const std::string& tokenHash, std::int64_t expiresAt)
{
    std::lock_guard lock(m_mutex);
    const UnsyncedCommits unsynced(m_db);
    sqlite::Statement update(m_db, "UPDATE sessions SET expires_at = ? WHERE token_hash = ?");
    // A session that has vanished since it was read matches no row, and that still counts as
    // success.
    if (!update.Bind(1, expiresAt).Bind(2, tokenHash).Run())
    {
        return engine::Status::Fail("cannot extend a session: " + update.Error());
    }
    return engine::Status::Ok();
}

engine::Status SqliteAccountStore::EndSessions(std::int64_t accountId)
{
    std::lock_guard lock(m_mutex);
    // Has no UnsyncedCommits, unlike the other session writes: the removal reaches the disk before
    // success is reported, so a power cut cannot bring ended sessions back. An account without
    // sessions is no error.
    sqlite::Statement remove(m_db, "DELETE FROM sessions WHERE account_id = ?");
    if (!remove.Bind(1, accountId).Run())
    {
        return engine::Status::Fail("cannot end sessions: " + remove.Error());
    }
    return engine::Status::Ok();
}

engine::Result<std::optional<std::vector<ProfileRecord>>> SqliteAccountStore::Profiles(std::string_view email)
{
    using Listed = engine::Result<std::optional<std::vector<ProfileRecord>>>;
    std::lock_guard lock(m_mutex);
    // One read transaction, so that the account and its profiles are seen at one moment.
    sqlite::Transaction transaction(m_db, sqlite::Lock::Read);
    if (!transaction.IsOpen())
    {
        return Failed<std::optional<std::vector<ProfileRecord>>>("cannot list profiles", transaction.Error());
    }
    const auto id = FindAccountId(m_db, email);
    if (!id)
    {
        return Failed<std::optional<std::vector<ProfileRecord>>>("cannot list profiles", id.Error());
    }
    if (!id.Value())
    {
        // An empty optional means no such account; an account without profiles gets an empty list
        // instead.
        return Listed::Ok(std::nullopt);
    }
    sqlite::Statement select(m_db, "SELECT profile_num, sprite_idx, name, is_added, " SG_PROGRESS_COLUMNS
                                   " FROM profiles WHERE account_id = ? ORDER BY profile_num");
    select.Bind(1, *id.Value());
    std::vector<ProfileRecord> profiles;
    sqlite::Step step = select.Next();
    for (; step == sqlite::Step::Row; step = select.Next())
    {
        profiles.push_back(ReadProfile(select, 0));
    }
    // The loop also ends on an error, and without this test a list cut short would pass for a
    // complete one.
    if (step == sqlite::Step::Failed)
    {
        return Failed<std::optional<std::vector<ProfileRecord>>>("cannot list profiles", select.Error());
    }
    return Listed::Ok(std::move(profiles));
}

Outcome SqliteAccountStore::WriteProfile(std::string_view email, const ProfileRecord& profile,
                                         ProfileWrite mode)
{
    const char* sql = ProfileWriteSql(mode);
    // Zero changed rows means opposite things: an insert found the slot in use, any other mode
    // found no profile there.
    const StoreOutcome unchanged =
        mode == ProfileWrite::Insert ? StoreOutcome::SlotTaken : StoreOutcome::NoSuchProfile;
    std::lock_guard lock(m_mutex);
    return WriteForAccount(m_db, email, "write a profile", unchanged, [&](std::int64_t id) {
        sqlite::Statement write(m_db, sql);
        // BindProfile fills parameters 1 to 9, so the account's id is 10 and the slot number 11.
        // Every statement from ProfileWriteSql must number its parameters this way.
        BindProfile(write, 1, profile).Bind(10, id).Bind(11, std::int64_t { profile.profileNum });
        return Changed(write);
    });
}

Outcome SqliteAccountStore::DeleteProfile(std::string_view email, std::int32_t profileNum)
{
    std::lock_guard lock(m_mutex);
    return WriteForAccount(
        m_db, email, "delete a profile", StoreOutcome::NoSuchProfile, [&](std::int64_t id) {
            // Both parts of the key are needed, since slot numbers repeat from one account to
            // another.
            sqlite::Statement remove(m_db, "DELETE FROM profiles WHERE account_id = ? AND profile_num = ?");
            remove.Bind(1, id).Bind(2, std::int64_t { profileNum });
            return Changed(remove);
        });
}

engine::Result<std::string> SqliteAccountStore::IntegrityCheck()
{
    std::lock_guard lock(m_mutex);
    sqlite::Statement check(m_db, "PRAGMA integrity_check");
    if (check.Next() != sqlite::Step::Row)
    {
        return Failed<std::string>("cannot check the database", check.Error());
    }
    // SQLite answers a single row "ok" when it finds nothing, else one row per problem; only the
    // first is passed on. Damage therefore arrives as a successful result whose text is not "ok".
    return engine::Result<std::string>::Ok(check.Text(0));
}

} // namespace account_server
