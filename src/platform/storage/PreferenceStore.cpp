#include "platform/storage/PreferenceStore.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/Sqlite.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// SQLite keeps these beside the database; they belong to it and move aside with it. A -wal left
// behind would be replayed into the fresh database.
constexpr std::string_view kCompanions[] = { "-wal", "-shm", "-journal" };

// Another connection of ours may hold the write lock for a checkpoint; a short wait rides that out.
constexpr int kBusyTimeoutMs = 1000;

// The value column has no declared type, so SQLite keeps each value as the kind it was bound as.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Only these say that the file itself is not a database we can use; anything else (a lock, a full
// disk, a missing folder, a file or folder we may not open) is no reason to move a possibly
// healthy file away.
bool IsFileAtFault(int code)
{
    switch (code & 0xff)
    {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // our own statements do not compile: a table of another shape
        return true;
    default:
        return false;
    }
}

bool IsRegularFile(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The decimal-integer rule of the header: [+-]?[0-9]+ within 32 bits, nothing else.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    const std::uint64_t limit = negative ? std::uint64_t { 1 } << 31 : (std::uint64_t { 1 } << 31) - 1;
    if (error != std::errc() || end != text.data() + text.size() || magnitude > limit)
    {
        return std::nullopt;
    }
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

} // namespace

struct detail::PreferenceStatements
{
    explicit PreferenceStatements(sqlite3* db)
        : select(db, "SELECT value FROM preferences WHERE key = ?1", sqlite::Reuse::Often),
          upsert(db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)", sqlite::Reuse::Often),
          remove(db, "DELETE FROM preferences WHERE key = ?1", sqlite::Reuse::Often),
          removeAll(db, "DELETE FROM preferences", sqlite::Reuse::Often)
    {}
    // The first that failed to prepare, if any.
    const sqlite::Statement* Unprepared() const
    {
        for (const sqlite::Statement* statement : { &select, &upsert, &remove, &removeAll })
        {
            if (statement->Code() != 0)
            {
                return statement;
            }
        }
        return nullptr;
    }

    sqlite::Statement select;
    sqlite::Statement upsert;
    sqlite::Statement remove;
    sqlite::Statement removeAll;
};

namespace {

// A connection that passed every check, or the reason it did not.
struct Attempt
{
    sqlite3* db { nullptr };
    std::unique_ptr<detail::PreferenceStatements> statements;
    std::string error;
    bool fileAtFault { false };
};

void CloseAttempt(Attempt& attempt)
{
    attempt.statements.reset();
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
}

Attempt Failed(Attempt attempt, int code, std::string error)
{
    CloseAttempt(attempt);
    attempt.error = std::move(error);
    attempt.fileAtFault = IsFileAtFault(code);
    return attempt;
}

std::string Joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
    {
        text += (text.empty() ? "" : "; ") + row;
    }
    return text;
}

// Until the file has passed its checks SQLite must not change it or its WAL: by default closing
// the last connection checkpoints the WAL into the file and deletes it, which would cost a damaged
// database the part of its content that is still good.
void HoldFileAsItIs(sqlite3* db, bool hold)
{
    int persist = hold ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, hold ? 1 : 0, nullptr);
}

Attempt TryOpen(const std::string& path)
{
    Attempt attempt;
    // Made here, the user's alone, before SQLite makes it with its own mode: its WAL and shared
    // memory take the mode of the file.
    if (const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode); fd >= 0)
    {
        ::close(fd);
    }
    int code =
        sqlite3_open_v2(path.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
    {
        std::string error = attempt.db != nullptr ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(code);
        attempt = Failed(std::move(attempt), code, std::move(error));
        // A file that is not there cannot be at fault: the folder is.
        attempt.fileAtFault = attempt.fileAtFault && IsRegularFile(path);
        return attempt;
    }
    HoldFileAsItIs(attempt.db, true);
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
    auto fail = [&](int failedCode, std::string error) {
        return Failed(std::move(attempt), failedCode, std::move(error));
    };
    auto failExec = [&](const Status& failed) { return fail(sqlite::ErrorCode(attempt.db), failed.Error()); };

    // Reading first: switching the journal mode writes to the file.
    // Each pragma in its own block: finalized before the next one changes the connection.
    std::vector<std::string> problems;
    {
        sqlite::Statement quickCheck(attempt.db, "PRAGMA quick_check");
        problems = quickCheck.ReadAll(0);
        if (quickCheck.Code() != 0)
        {
            return fail(quickCheck.Code(), quickCheck.Error());
        }
    }
    if (problems.size() != 1 || problems.front() != "ok")
    {
        return fail(SQLITE_CORRUPT, "damaged: " + Joined(problems));
    }
    std::vector<std::string> journalMode;
    {
        sqlite::Statement walMode(attempt.db, "PRAGMA journal_mode=WAL");
        journalMode = walMode.ReadAll(0);
        if (walMode.Code() != 0)
        {
            return fail(walMode.Code(), walMode.Error());
        }
    }
    if (journalMode.empty() || journalMode.front() != "wal")
    {
        // Rollback journaling with synchronous=FULL is just as durable, only slower.
        Log::Warning("Preference database " + path + " cannot use WAL (journal mode " +
                     (journalMode.empty() ? std::string("unknown") : journalMode.front()) + ")");
    }
    if (Status synchronous = sqlite::Exec(attempt.db, "PRAGMA synchronous=FULL"); !synchronous)
    {
        return failExec(synchronous);
    }
    if (Status created = sqlite::Exec(attempt.db, kCreateTable); !created)
    {
        return failExec(created);
    }
    attempt.statements = std::make_unique<detail::PreferenceStatements>(attempt.db);
    if (const sqlite::Statement* unprepared = attempt.statements->Unprepared())
    {
        return fail(unprepared->Code(), unprepared->Error());
    }
    // The database and its WAL may have just been created: make their names durable too.
    if (Status synced = durable::SyncParentDirectory(path); !synced)
    {
        CloseAttempt(attempt);
        attempt.error = synced.Error();
        return attempt;
    }
    HoldFileAsItIs(attempt.db, false);
    return attempt;
}

// SQLite takes a file without its header for an empty database only when it is empty; a file that
// starts with anything else is looked at no further, so that SQLite never touches it or its WAL.
bool HasForeignContent(const std::string& path)
{
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return false;
    }
    char header[16] {};
    size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return read > 0 && std::string_view(header, read) != kMagic;
}

} // namespace

Result<std::unique_ptr<PreferenceStore>> PreferenceStore::Open(const std::string& path)
{
    using Opened = Result<std::unique_ptr<PreferenceStore>>;
    struct stat info = {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        return Opened::Fail("cannot open preference database " + path + ": not a regular file");
    }
    // A file we may not read or write says nothing about its content: it stays where it is, and
    // the user stays signed in once the permission is mended.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), R_OK | W_OK) != 0)
    {
        return Opened::Fail("cannot open preference database " + path + ": " + durable::LastErrorText());
    }
    Attempt attempt;
    if (HasForeignContent(path))
    {
        attempt.error = "file is not a database";
        attempt.fileAtFault = true;
    }
    else
    {
        attempt = TryOpen(path);
    }
    if (attempt.db == nullptr && attempt.fileAtFault)
    {
        Result<std::string> moved = durable::MoveAside(path, kCompanions);
        if (!moved)
        {
            return Opened::Fail("preference database " + path + " is unusable (" + attempt.error + ") and " +
                                moved.Error());
        }
        Log::Error("Preference database " + path + " is unusable (" + attempt.error + "); moved it to " +
                   moved.Value() + " and started a fresh one");
        attempt = TryOpen(path);
    }
    if (attempt.db == nullptr)
    {
        return Opened::Fail("cannot open preference database " + path + ": " + attempt.error);
    }
    return Opened::Ok(std::unique_ptr<PreferenceStore>(
        new PreferenceStore(path, attempt.db, std::move(attempt.statements))));
}

PreferenceStore::PreferenceStore(std::string path, sqlite3* db,
                                 std::unique_ptr<detail::PreferenceStatements> statements)
    : m_path(std::move(path)), m_db(db), m_statements(std::move(statements))
{}

PreferenceStore::~PreferenceStore()
{
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

bool PreferenceStore::Find(std::string_view key)
{
    sqlite::Statement& select = m_statements->select;
    // Uncopied: the select is reset before the caller's key goes.
    switch (select.BindUncopied(1, key).Next())
    {
    case sqlite::Step::Row:
        return true;
    case sqlite::Step::Done:
        return false;
    case sqlite::Step::Failed:
        break;
    }
    Log::Warning("Cannot read preference " + std::string(key) + ": " + select.Error());
    return false;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue)
{
    sqlite::Statement& select = m_statements->select;
    sqlite::ResetOnExit reset(select);
    if (!Find(key))
    {
        return defaultValue;
    }
    switch (select.TypeOf(0))
    {
    case sqlite::Column::Integer:
    {
        std::int64_t value = select.Int(0);
        bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max();
        return fits ? static_cast<std::int32_t>(value) : defaultValue;
    }
    case sqlite::Column::Text:
        return ParseDecimalInt32(select.Text(0)).value_or(defaultValue);
    default:
        return defaultValue;
    }
}

std::string PreferenceStore::GetText(std::string_view key, std::string_view defaultValue)
{
    sqlite::Statement& select = m_statements->select;
    sqlite::ResetOnExit reset(select);
    if (!Find(key))
    {
        return std::string(defaultValue);
    }
    switch (select.TypeOf(0))
    {
    case sqlite::Column::Integer:
        return std::to_string(select.Int(0));
    case sqlite::Column::Text:
        return select.Text(0);
    default:
        return std::string(defaultValue);
    }
}

bool PreferenceStore::HasKey(std::string_view key)
{
    sqlite::ResetOnExit reset(m_statements->select);
    return Find(key);
}

Status PreferenceStore::SetInt(std::string_view key, std::int32_t value)
{
    sqlite::Statement& upsert = m_statements->upsert;
    sqlite::ResetOnExit reset(upsert);
    upsert.BindUncopied(1, key).Bind(2, std::int64_t { value });
    return Finish(upsert, key, "write");
}

Status PreferenceStore::SetText(std::string_view key, std::string_view value)
{
    sqlite::Statement& upsert = m_statements->upsert;
    sqlite::ResetOnExit reset(upsert);
    upsert.BindUncopied(1, key).BindUncopied(2, value);
    return Finish(upsert, key, "write");
}

Status PreferenceStore::DeleteKey(std::string_view key)
{
    sqlite::Statement& remove = m_statements->remove;
    sqlite::ResetOnExit reset(remove);
    remove.BindUncopied(1, key);
    return Finish(remove, key, "delete");
}

Status PreferenceStore::DeleteAll()
{
    sqlite::Statement& removeAll = m_statements->removeAll;
    sqlite::ResetOnExit reset(removeAll);
    if (!removeAll.Run())
    {
        return Status::Fail("cannot delete the preferences in " + m_path + ": " + removeAll.Error());
    }
    return Status::Ok();
}

Status PreferenceStore::Finish(sqlite::Statement& write, std::string_view key, std::string_view what)
{
    // Outside an explicit transaction each statement commits by itself; with synchronous=FULL the
    // commit has reached the disk when the step returns.
    if (!write.Run())
    {
        return Status::Fail("cannot " + std::string(what) + " preference " + std::string(key) + ": " +
                            write.Error());
    }
    return Status::Ok();
}

Status PreferenceStore::CheckIntegrity()
{
    sqlite::Statement check(m_db, "PRAGMA integrity_check");
    std::vector<std::string> problems = check.ReadAll(0);
    if (check.Code() != 0)
    {
        return Status::Fail("cannot check preference database " + m_path + ": " + check.Error());
    }
    if (problems.size() != 1 || problems.front() != "ok")
    {
        return Status::Fail("preference database " + m_path + " is damaged: " + Joined(problems));
    }
    return Status::Ok();
}

} // namespace engine
