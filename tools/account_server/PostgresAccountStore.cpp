/*
 * Keeps accounts, profiles and sessions in PostgreSQL through a bounded pool of libpq connections.
 * A public operation hands a lambda to OnConnection, which leases a connection, runs the lambda
 * and retries once if the connection broke. Inside, Rows runs one piece of SQL and owns its
 * result, and the count of changed rows becomes a StoreOutcome. Profile writes go through
 * WriteForAccount as well, which wraps them in a Transaction holding a lock on the account. The
 * idle list and the count of open connections are shared between threads and change only under the
 * mutex.
 */
#include "account_server/PostgresAccountStore.h"

#include "account_server/StoreSql.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <libpq-fe.h>

namespace account_server {

namespace {

// Open compares this with the number in the database: a higher one there makes it refuse, a lower
// or missing one is replaced. Raise it together with a change to the tables.
constexpr int kSchemaVersion = 2;
// Any fixed number: it only keeps two servers that start at once from creating the tables twice.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(4711200512)";

// Run at every Open, so each statement must do no harm when its table or index is there already.
// IF NOT EXISTS looks only at the name: a column added to this text does not reach a table that
// exists, and would need a statement of its own.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id BIGSERIAL PRIMARY KEY,
    email TEXT NOT NULL,
    -- The address with its ASCII letters in lower case: unique, as the address is, letter case aside.
    email_key TEXT NOT NULL UNIQUE,
    fname TEXT NOT NULL,
    lname TEXT NOT NULL,
    password_hash TEXT,
    reset_hash TEXT
);
CREATE TABLE IF NOT EXISTS profiles (
    account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
)sql" SG_PROFILE_COLUMNS R"sql();
CREATE TABLE IF NOT EXISTS sessions (
    account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
)sql" SG_SESSION_COLUMNS R"sql();
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id);
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);
)sql";

using Outcome = engine::Result<StoreOutcome>;
using Param = std::optional<std::string>;

std::string EmailKey(std::string_view email)
{
    std::string key(email);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}

// One statement's result; every value is sent and read as text and only ever bound.
class Rows
{
public:
    Rows(PGconn* connection, const char* sql, const std::vector<Param>& params = {})
    {
        // These pointers lead into the strings of `params`, which outlive the call below. A null
        // pointer is how libpq is told of an SQL NULL, so a missing optional is bound as NULL and
        // not as an empty text.
        std::vector<const char*> values;
        for (const Param& param : params)
        {
            values.push_back(param ? param->c_str() : nullptr);
        }
        // Without values the text may hold several statements, which only the simple protocol takes.
        m_result = params.empty() ? PQexec(connection, sql)
                                  : PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr,
                                                 values.data(), nullptr, nullptr, 0);
        // A null result, which libpq gives when it is out of memory or could not send the command,
        // reads as a fatal error here. The message must then come from the connection, as there is
        // no result to ask.
        const ExecStatusType status = PQresultStatus(m_result);
        m_ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!m_ok)
        {
            const char* message = m_result ? PQresultErrorMessage(m_result) : PQerrorMessage(connection);
            m_error = message && *message ? message : "no reply from the database";
            // libpq ends its messages with a line break, which would split the line that the error
            // ends up in.
            while (!m_error.empty() && (m_error.back() == '\n' || m_error.back() == ' '))
            {
                m_error.pop_back();
            }
        }
    }
    // PQclear accepts null, so a failed call needs no test. Copying is disabled because two owners
    // would clear one result twice.
    ~Rows() { PQclear(m_result); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }
    int Count() const { return PQntuples(m_result); }
    // Rows a write changed.
    int Changed() const
    {
        // The server reports the count as text, and an empty text for statements that have no
        // count; that case reads as 0.
        const char* text = PQcmdTuples(m_result);
        return text && *text ? std::atoi(text) : 0;
    }
    bool IsNull(int row, int column) const { return PQgetisnull(m_result, row, column) != 0; }
    std::string Text(int row, int column) const
    {
        // PQgetvalue gives an empty text for NULL too, so a column that may be NULL needs IsNull
        // or OptionalText to tell the two apart.
        return std::string(PQgetvalue(m_result, row, column),
                           static_cast<std::size_t>(PQgetlength(m_result, row, column)));
    }
    std::optional<std::string> OptionalText(int row, int column) const
    {
        return IsNull(row, column) ? std::nullopt : std::optional(Text(row, column));
    }
    std::int64_t Int(int row, int column) const
    {
        const char* text = PQgetvalue(m_result, row, column);
        // The zero stays when the text is no number, so a NULL reads as 0. Callers for which that
        // matters ask IsNull first, as the schema version check does.
        std::int64_t value = 0;
        std::from_chars(text, text + PQgetlength(m_result, row, column), value);
        return value;
    }
    std::int32_t Int32(int row, int column) const { return static_cast<std::int32_t>(Int(row, column)); }

private:
    PGresult* m_result { nullptr };
    bool m_ok { false };
    std::string m_error;
};

// Builds the one error form used for a failed statement, such as "cannot read an account: "
// followed by the database's message. `rows` must be the result that failed, since any other has
// an empty error.
template <class T> engine::Result<T> Failed(const std::string& what, const Rows& rows)
{
    return engine::Result<T>::Fail("cannot " + what + ": " + rows.Error());
}

// The order is the contract with the profile SQL: these nine values are bound as $1 to $9, and
// WriteProfile adds the account's id as $10 and the profile number as $11. A field put in the
// middle shifts every placeholder after it.
std::vector<Param> ProfileParams(const ProfileRecord& profile)
{
    const Progress& p = profile.progress;
    return { std::to_string(profile.spriteIdx), profile.name,
             std::to_string(profile.isAdded),   std::to_string(p.pirateChapter),
             std::to_string(p.pirateLesson),    std::to_string(p.royauteChapter),
             std::to_string(p.royauteLesson),   std::to_string(p.animalsChapter),
             std::to_string(p.animalsLesson) };
}

// ROLLBACK unless committed, so that a failed step leaves the connection ready for the next user.
class Transaction
{
public:
    explicit Transaction(PGconn* connection) : m_connection(connection)
    {
        // If BEGIN fails there is nothing to roll back and the destructor does nothing. Callers
        // have to ask IsOpen, because without a transaction each later statement would commit by
        // itself.
        m_open = Rows(connection, "BEGIN").Ok();
    }
    ~Transaction()
    {
        if (m_open)
        {
            Rows(m_connection, "ROLLBACK");
        }
    }
    bool IsOpen() const { return m_open; }
    bool Commit()
    {
        // Cleared before COMMIT runs, so that the destructor sends no ROLLBACK after it, whether
        // it worked or not. Callers must leave on a failed statement before they get here:
        // PostgreSQL answers COMMIT in a failed transaction by rolling back, without reporting an
        // error.
        m_open = false;
        return Rows(m_connection, "COMMIT").Ok();
    }

private:
    PGconn* m_connection;
    bool m_open { false };
};

// Runs `write(id)` for the account of `email` in one transaction that holds the account's key,
// so that the account cannot be deleted under the write: NoSuchAccount when there is no such
// account, else Done when `write` changed a row and `unchanged` when it did not.
Outcome WriteForAccount(PGconn* connection, std::string_view email, const std::string& what,
                        StoreOutcome unchanged,
                        const std::function<engine::Result<bool>(const std::string&)>& write)
{
    // Declared before the result below, so it is destroyed last, and each return ahead of Commit
    // rolls back, the one for a missing account included.
    Transaction transaction(connection);
    if (!transaction.IsOpen())
    {
        return Outcome::Fail("cannot " + what + ": " + PQerrorMessage(connection));
    }
    // KEY SHARE is the weakest row lock that still makes a DELETE of the account wait. Several
    // profile writes for one account can hold it together, and updates of the password or reset
    // hash, which touch no key column, are not held up by it.
    Rows account(connection, "SELECT id FROM accounts WHERE email_key = $1 FOR KEY SHARE",
                 { EmailKey(email) });
    if (!account.Ok())
    {
        return Failed<StoreOutcome>(what, account);
    }
    if (account.Count() == 0)
    {
        return Outcome::Ok(StoreOutcome::NoSuchAccount);
    }
    // The id is passed on as the text the database sent, ready to be bound again without a
    // conversion.
    const auto changed = write(account.Text(0, 0));
    if (!changed)
    {
        return changed.Propagate();
    }
    if (!transaction.Commit())
    {
        return Outcome::Fail("cannot " + what + ": " + PQerrorMessage(connection));
    }
    return Outcome::Ok(changed.Value() ? StoreOutcome::Done : unchanged);
}

} // namespace

// A pooled connection, handed back when it goes out of scope.
class PostgresAccountStore::Lease
{
public:
    explicit Lease(PostgresAccountStore& store) : m_store(store)
    {
        // Acquire may block here until another lease ends, so one thread must not take a second
        // lease while it holds one: in a pool of one connection it would wait for itself.
        auto acquired = store.Acquire();
        if (acquired)
        {
            m_connection = acquired.Value();
        }
        else
        {
            m_error = acquired.Error();
        }
    }
    ~Lease()
    {
        if (m_connection)
        {
            m_store.Release(m_connection);
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    PGconn* Connection() const { return m_connection; }
    const std::string& Error() const { return m_error; }

private:
    PostgresAccountStore& m_store;
    PGconn* m_connection { nullptr };
    std::string m_error;
};

namespace {

// Runs `operation` on a pooled connection. A connection that broke (the database restarted, or
// a proxy dropped it) is dropped, and with it every idle one, which the same restart broke too;
// the operation is then tried once more on a connection made for it. Every operation is one
// transaction, so a try that failed changed nothing.
template <class T>
engine::Result<T> OnConnection(PostgresAccountStore& store,
                               const std::function<engine::Result<T>(PGconn*)>& operation)
{
    for (int attempt = 0;; ++attempt)
    {
        // The lease lives for one round of the loop. A broken connection is therefore given back,
        // and its place in the pool freed, before the next round asks for another; this lets the
        // retry work even with a pool of one.
        PostgresAccountStore::Lease lease(store);
        if (!lease.Connection())
        {
            return engine::Result<T>::Fail(lease.Error());
        }
        auto result = operation(lease.Connection());
        // Three cases end the loop: success, a second failure, and an error on a connection that
        // still works, such as a rejected statement, which a new connection would not cure. So an
        // operation runs at most twice, and its lambda must be able to run again from the start.
        if (result || attempt > 0 || PQstatus(lease.Connection()) == CONNECTION_OK)
        {
            return result;
        }
        // The leased connection is not in the idle list, so this leaves it alone; the lease closes
        // it through Release.
        store.DropIdle();
    }
}

} // namespace

engine::Result<std::unique_ptr<AccountStore>> PostgresAccountStore::Open(const std::string& url,
                                                                         int connections)
{
    using Opened = engine::Result<std::unique_ptr<AccountStore>>;
    // At least one connection is allowed, since with a limit of 0 Acquire would wait forever.
    std::unique_ptr<PostgresAccountStore> store(new PostgresAccountStore(url, std::max(1, connections)));
    auto ready = OnConnection<bool>(*store, [](PGconn* connection) -> engine::Result<bool> {
        // Going through OnConnection makes the first connection now, so a wrong address or an
        // unreachable database fails Open and not the first request.
        Rows encoding(connection, "SHOW server_encoding");
        if (!encoding.Ok() || encoding.Count() != 1 || encoding.Text(0, 0) != "UTF8")
        {
            return engine::Result<bool>::Fail("the PostgreSQL database must use the UTF8 encoding");
        }
        Transaction transaction(connection);
        // The lock is bound to the transaction and ends with its commit or rollback. It has to
        // come before the tables are made: a second server waits on this line and then finds them
        // finished.
        Rows locked(connection, kSchemaLock);
        if (!transaction.IsOpen() || !locked.Ok())
        {
            return Failed<bool>("lock the schema", locked);
        }
        Rows created(connection, kSchema);
        if (!created.Ok())
        {
            return Failed<bool>("create the tables", created);
        }
        // max() over an empty table still gives one row, holding NULL. That is why the code below
        // tests IsNull for a new database and never the number of rows.
        Rows version(connection, "SELECT max(version) FROM schema_version");
        if (!version.Ok())
        {
            return Failed<bool>("read the schema version", version);
        }
        // With version 2 here, a stored 3 is refused, a stored 1 or NULL is replaced by 2 below,
        // and a stored 2 is left as it is. Refusing rolls back whatever the schema text has just
        // made.
        if (!version.IsNull(0, 0) && version.Int(0, 0) > kSchemaVersion)
        {
            return engine::Result<bool>::Fail("the database was written by a newer server (schema " +
                                              version.Text(0, 0) + ")");
        }
        if (version.IsNull(0, 0) || version.Int(0, 0) < kSchemaVersion)
        {
            // An older schema differs only by the tables made above.
            const std::string record =
                "DELETE FROM schema_version; INSERT INTO schema_version (version) VALUES (" +
                std::to_string(kSchemaVersion) + ")";
            // Passed without parameters on purpose, since the text holds two statements. Deleting
            // first leaves one row in the table.
            Rows recorded(connection, record.c_str());
            if (!recorded.Ok())
            {
                return Failed<bool>("record the schema version", recorded);
            }
        }
        if (!transaction.Commit())
        {
            return engine::Result<bool>::Fail(std::string("cannot create the tables: ") +
                                              PQerrorMessage(connection));
        }
        return engine::Result<bool>::Ok(true);
    });
    if (!ready)
    {
        return ready.Propagate();
    }
    return Opened::Ok(std::move(store));
}

PostgresAccountStore::~PostgresAccountStore()
{
    // Closes the idle connections only. One that is still leased would come back to a store that
    // is gone, so every operation must have ended before this runs.
    for (PGconn* connection : m_idle)
    {
        PQfinish(connection);
    }
}

// Hands out an idle connection or opens a new one, and waits while the limit is reached and none
// is idle. m_open counts idle connections, leased ones and those still being made. Each success
// must be matched by one Release, which Lease sees to.
engine::Result<pg_conn*> PostgresAccountStore::Acquire()
{
    {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [&] { return !m_idle.empty() || m_open < m_max; });
        if (!m_idle.empty())
        {
            PGconn* connection = m_idle.back();
            m_idle.pop_back();
            return engine::Result<pg_conn*>::Ok(connection);
        }
        // The place is taken before connecting, while the lock is held, so that threads connecting
        // at the same time cannot exceed the limit together. Connecting itself happens outside the
        // lock, as it can take long and would hold up every other thread.
        ++m_open;
    }
    PGconn* connection = PQconnectdb(m_url.c_str());
    // PQsetClientEncoding returns 0 on success. PQconnectdb can return null when out of memory;
    // PQstatus reports that as a bad connection and PQfinish accepts it.
    if (PQstatus(connection) != CONNECTION_OK || PQsetClientEncoding(connection, "UTF8") != 0)
    {
        std::string error = connection ? PQerrorMessage(connection) : "out of memory";
        while (!error.empty() && error.back() == '\n')
        {
            error.pop_back();
        }
        PQfinish(connection);
        {
            // Gives back the place taken above and wakes one waiter, who may try to connect in
            // turn. Without this each failed attempt would shrink the pool for good.
            std::lock_guard lock(m_mutex);
            --m_open;
        }
        m_released.notify_one();
        return engine::Result<pg_conn*>::Fail("cannot connect to the PostgreSQL database: " + error);
    }
    return engine::Result<pg_conn*>::Ok(connection);
}

void PostgresAccountStore::DropIdle()
{
    std::vector<PGconn*> dropped;
    {
        std::lock_guard lock(m_mutex);
        // The list is emptied under the lock and the connections are closed after it, so that no
        // other thread waits on the closing. With 3 open and 2 of them idle, m_open drops to 1.
        dropped.swap(m_idle);
        m_open -= static_cast<int>(dropped.size());
    }
    for (PGconn* connection : dropped)
    {
        PQfinish(connection);
    }
    // Several places may have become free at once, so every waiter is woken to look again.
    m_released.notify_all();
}

void PostgresAccountStore::Release(pg_conn* connection)
{
    {
        std::lock_guard lock(m_mutex);
        // Only a working connection outside any transaction is kept. One whose ROLLBACK failed is
        // closed, or the next user's statements would run inside the old transaction.
        if (PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE)
        {
            m_idle.push_back(connection);
            // Set to null so that PQfinish below, which ignores null, closes only a connection
            // that was not kept.
            connection = nullptr;
        }
        else
        {
            --m_open;
        }
    }
    PQfinish(connection);
    m_released.notify_one();
}

engine::Result<std::optional<Account>> PostgresAccountStore::FindAccount(std::string_view email)
{
    using Found = engine::Result<std::optional<Account>>;
    return OnConnection<std::optional<Account>>(*this, [&](PGconn* connection) -> Found {
        Rows rows(
            connection,
            "SELECT id, email, fname, lname, password_hash, reset_hash FROM accounts WHERE email_key = $1",
            { EmailKey(email) });
        if (!rows.Ok())
        {
            return Failed<std::optional<Account>>("read an account", rows);
        }
        if (rows.Count() == 0)
        {
            return Found::Ok(std::nullopt);
        }
        // The order of the columns in the SELECT must match the order of Account's fields. At most
        // one row can come back, because email_key is unique, and the address is returned in the
        // letter case it was stored with.
        return Found::Ok(Account { rows.Int(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Text(0, 3),
                                   rows.OptionalText(0, 4), rows.OptionalText(0, 5) });
    });
}

Outcome PostgresAccountStore::CreateAccount(const Account& account)
{
    return OnConnection<StoreOutcome>(*this, [&](PGconn* connection) -> Outcome {
        // The conflict clause turns a taken address into 0 changed rows and not an error, and the
        // unique key decides between two sign-ups at the same moment: one gets Done, the other
        // EmailTaken. Asking first and inserting afterwards would leave a gap between the two.
        Rows rows(
            connection,
            "INSERT INTO accounts (email, email_key, fname, lname, password_hash) VALUES ($1, $2, $3, $4, "
            "$5) "
            "ON CONFLICT (email_key) DO NOTHING",
            { account.email, EmailKey(account.email), account.fname, account.lname, account.passwordHash });
        if (!rows.Ok())
        {
            return Failed<StoreOutcome>("create an account", rows);
        }
        return Outcome::Ok(rows.Changed() == 1 ? StoreOutcome::Done : StoreOutcome::EmailTaken);
    });
}

Outcome PostgresAccountStore::SetResetHash(std::string_view email, const std::string& resetHash)
{
    return OnConnection<StoreOutcome>(*this, [&](PGconn* connection) -> Outcome {
        // A later reset replaces the earlier hash, so only the newest one can be used. The
        // password hash is left as it is.
        Rows rows(connection, "UPDATE accounts SET reset_hash = $1 WHERE email_key = $2",
                  { resetHash, EmailKey(email) });
        if (!rows.Ok())
        {
            return Failed<StoreOutcome>("record a password reset", rows);
        }
        return Outcome::Ok(rows.Changed() == 1 ? StoreOutcome::Done : StoreOutcome::NoSuchAccount);
    });
}

Outcome PostgresAccountStore::SettlePassword(const Account& asRead, const std::string& newPasswordHash)
{
    return OnConnection<StoreOutcome>(*this, [&](PGconn* connection) -> Outcome {
        // Writes only if both hashes are still those in `asRead`. When two requests read the same
        // account and both settle it, the second finds the hashes altered, changes 0 rows and gets
        // Changed; an account deleted meanwhile gives the same. IS NOT DISTINCT FROM is needed
        // because either hash may be NULL, and "=" never matches NULL with NULL. Clearing
        // reset_hash in the same statement means that a reset works once.
        Rows rows(connection,
                  "UPDATE accounts SET password_hash = $1, reset_hash = NULL WHERE id = $2 "
                  "AND password_hash IS NOT DISTINCT FROM $3 AND reset_hash IS NOT DISTINCT FROM $4",
                  { newPasswordHash, std::to_string(asRead.id), asRead.passwordHash, asRead.resetHash });
        if (!rows.Ok())
        {
            return Failed<StoreOutcome>("change a password", rows);
        }
        return Outcome::Ok(rows.Changed() == 1 ? StoreOutcome::Done : StoreOutcome::Changed);
    });
}

Outcome PostgresAccountStore::DeleteAccount(std::string_view email)
{
    return OnConnection<StoreOutcome>(*this, [&](PGconn* connection) -> Outcome {
        // The profiles go with it through the foreign key's cascade, in the same statement.
        Rows rows(connection, "DELETE FROM accounts WHERE email_key = $1", { EmailKey(email) });
        if (!rows.Ok())
        {
            return Failed<StoreOutcome>("delete an account", rows);
        }
        return Outcome::Ok(rows.Changed() == 1 ? StoreOutcome::Done : StoreOutcome::NoSuchAccount);
    });
}

namespace {

// Runs one statement that changes rows, on a pooled connection.
engine::Status Change(PostgresAccountStore& store, const std::string& what, const char* sql,
                      const std::vector<Param>& params)
{
    // Success means that the statement ran, not that it matched a row: extending a session that is
    // gone, or ending sessions where there are none, is Ok as well.
    const auto changed = OnConnection<bool>(store, [&](PGconn* connection) -> engine::Result<bool> {
        Rows rows(connection, sql, params);
        return rows.Ok() ? engine::Result<bool>::Ok(true) : Failed<bool>(what, rows);
    });
    return changed ? engine::Status::Ok() : engine::Status::Fail(changed.Error());
}

} // namespace

// Both parts of the statement see the table as it was before it began, so the new session is not
// among those counted for the OFFSET: the newest SG_SESSIONS_KEPT stay and this one is added to
// them. The order is by expiry, so "newest" means the one that ends last.
engine::Status PostgresAccountStore::AddSession(std::int64_t accountId, const std::string& tokenHash,
                                                std::int64_t expiresAt, std::int64_t now)
{
    // One statement, so one round trip: ended sessions and all but the newest few go, as every
    // start of the app signs in anew.
    return Change(
        *this, "record a session",
        "WITH ended AS (DELETE FROM sessions WHERE account_id = $1 AND (expires_at <= $2 OR token_hash IN "
        "(SELECT token_hash FROM sessions WHERE account_id = $1 ORDER BY expires_at DESC "
        "OFFSET " SG_SESSIONS_KEPT
        "))) INSERT INTO sessions (account_id, token_hash, expires_at) VALUES ($1, $3, $4)",
        { std::to_string(accountId), std::to_string(now), tokenHash, std::to_string(expiresAt) });
}

engine::Result<std::optional<SessionRecord>> PostgresAccountStore::FindSession(const std::string& tokenHash,
                                                                               std::int64_t now)
{
    using Found = engine::Result<std::optional<SessionRecord>>;
    return OnConnection<std::optional<SessionRecord>>(*this, [&](PGconn* connection) -> Found {
        // A session that ends exactly at `now` is already over: with both at 1000 it is not found
        // here, and AddSession's "<=" deletes it. The two comparisons must stay opposites. The
        // join reads the address from the account itself.
        Rows rows(connection,
                  "SELECT s.account_id, a.email, s.expires_at FROM sessions s JOIN accounts a ON a.id = "
                  "s.account_id WHERE s.token_hash = $1 AND s.expires_at > $2",
                  { tokenHash, std::to_string(now) });
        if (!rows.Ok())
        {
            return Failed<std::optional<SessionRecord>>("read a session", rows);
        }
        if (rows.Count() == 0)
        {
            return Found::Ok(std::nullopt);
        }
        return Found::Ok(SessionRecord { rows.Int(0, 0), rows.Text(0, 1), rows.Int(0, 2) });
    });
}

engine::Status PostgresAccountStore::ExtendSession(const std::string& tokenHash, std::int64_t expiresAt)
{
    return Change(*this, "extend a session", "UPDATE sessions SET expires_at = $1 WHERE token_hash = $2",
                  { std::to_string(expiresAt), tokenHash });
}

engine::Status PostgresAccountStore::EndSessions(std::int64_t accountId)
{
    return Change(*this, "end sessions", "DELETE FROM sessions WHERE account_id = $1",
                  { std::to_string(accountId) });
}

engine::Result<std::optional<std::vector<ProfileRecord>>>
PostgresAccountStore::Profiles(std::string_view email)
{
    using Listed = engine::Result<std::optional<std::vector<ProfileRecord>>>;
    return OnConnection<std::optional<std::vector<ProfileRecord>>>(*this, [&](PGconn* connection) -> Listed {
        // One statement, so that the account and its profiles are seen at one moment.
        Rows rows(
            connection,
            "SELECT p.profile_num, p.sprite_idx, p.name, p.is_added, p.pirate_chapter, p.pirate_lesson, "
            "p.royaute_chapter, p.royaute_lesson, p.animals_chapter, p.animals_lesson "
            "FROM accounts a LEFT JOIN profiles p ON p.account_id = a.id WHERE a.email_key = $1 "
            "ORDER BY p.profile_num",
            { EmailKey(email) });
        if (!rows.Ok())
        {
            return Failed<std::optional<std::vector<ProfileRecord>>>("list profiles", rows);
        }
        // The LEFT JOIN keeps an account without profiles as one row of NULLs. No rows at all
        // therefore means no account (nullopt), while the NULL row is skipped below and leaves an
        // empty list.
        if (rows.Count() == 0)
        {
            return Listed::Ok(std::nullopt);
        }
        std::vector<ProfileRecord> profiles;
        for (int row = 0; row < rows.Count(); ++row)
        {
            if (rows.IsNull(row, 0))
            {
                continue;
            }
            profiles.push_back(
                ProfileRecord { rows.Int32(row, 0), rows.Int32(row, 1), rows.Text(row, 2), rows.Int32(row, 3),
                                Progress { rows.Int32(row, 4), rows.Int32(row, 5), rows.Int32(row, 6),
                                           rows.Int32(row, 7), rows.Int32(row, 8), rows.Int32(row, 9) } });
        }
        return Listed::Ok(std::move(profiles));
    });
}

Outcome PostgresAccountStore::WriteProfile(std::string_view email, const ProfileRecord& profile,
                                           ProfileWrite mode)
{
    // The mode picks both the SQL and the meaning of a write that changed no row: a slot already
    // in use for an insert, a missing profile for the other modes.
    const char* sql = ProfileWriteSql(mode);
    const StoreOutcome unchanged =
        mode == ProfileWrite::Insert ? StoreOutcome::SlotTaken : StoreOutcome::NoSuchProfile;
    return OnConnection<StoreOutcome>(*this, [&](PGconn* connection) -> Outcome {
        return WriteForAccount(connection, email, "write a profile", unchanged,
                               [&](const std::string& id) -> engine::Result<bool> {
                                   std::vector<Param> params = ProfileParams(profile);
                                   params.push_back(id);
                                   params.push_back(std::to_string(profile.profileNum));
                                   Rows rows(connection, sql, params);
                                   if (!rows.Ok())
                                   {
                                       return Failed<bool>("write a profile", rows);
                                   }
                                   return engine::Result<bool>::Ok(rows.Changed() == 1);
                               });
    });
}

Outcome PostgresAccountStore::DeleteProfile(std::string_view email, std::int32_t profileNum)
{
    return OnConnection<StoreOutcome>(*this, [&](PGconn* connection) -> Outcome {
        // Going through the account first lets the caller tell a missing account from a missing
        // profile; the DELETE alone would change 0 rows in both cases.
        return WriteForAccount(
            connection, email, "delete a profile", StoreOutcome::NoSuchProfile,
            [&](const std::string& id) -> engine::Result<bool> {
                Rows rows(connection, "DELETE FROM profiles WHERE account_id = $1 AND profile_num = $2",
                          { id, std::to_string(profileNum) });
                if (!rows.Ok())
                {
                    return Failed<bool>("delete a profile", rows);
                }
                return engine::Result<bool>::Ok(rows.Changed() == 1);
            });
    });
}

// Fails only when a query cannot run. Problems found in the data are a success whose text is not
// "ok", for example "3 profiles without an account; ", so callers have to read the text.
engine::Result<std::string> PostgresAccountStore::IntegrityCheck()
{
    using Checked = engine::Result<std::string>;
    return OnConnection<std::string>(*this, [&](PGconn* connection) -> Checked {
        Rows orphans(connection, "SELECT count(*) FROM profiles p "
                                 "WHERE NOT EXISTS (SELECT 1 FROM accounts a WHERE a.id = p.account_id)");
        Rows keys(connection, "SELECT count(*) FROM accounts WHERE email_key <> "
                              "translate(email, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')");
        if (!orphans.Ok() || !keys.Ok())
        {
            return Failed<std::string>("check the database", orphans.Ok() ? keys : orphans);
        }
        std::string problems;
        if (orphans.Int(0, 0) != 0)
        {
            problems += orphans.Text(0, 0) + " profiles without an account; ";
        }
        if (keys.Int(0, 0) != 0)
        {
            problems += keys.Text(0, 0) + " accounts whose key is not their address";
        }
        return Checked::Ok(problems.empty() ? "ok" : problems);
    });
}

} // namespace account_server
