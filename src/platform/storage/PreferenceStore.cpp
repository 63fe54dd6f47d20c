#include "platform/storage/PreferenceStore.h"

#include "platform/runtime/Log.h"
#include "platform/storage/DurableFile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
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

enum StatementIndex : size_t
{
    kSelect,
    kUpsert,
    kDelete,
    kDeleteAll,
};

// The value column has no declared type, so SQLite keeps each value as the kind it was bound as.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

constexpr const char* kStatementTexts[] = {
    "SELECT value FROM preferences WHERE key = ?1",
    "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)",
    "DELETE FROM preferences WHERE key = ?1",
    "DELETE FROM preferences",
};
static_assert(std::size(kStatementTexts) == 4);

// Leaves a cached statement ready for its next use, whichever way the call ends.
class ResetOnExit
{
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : m_statement(statement) {}
    ~ResetOnExit()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* m_statement;
};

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

int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // SQLITE_STATIC: every statement is stepped and reset while the caller's text is alive.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A connection that passed every check, or the reason it did not.
struct Attempt
{
    sqlite3* db { nullptr };
    std::array<sqlite3_stmt*, 4> statements {};
    std::string error;
    bool fileAtFault { false };
};

void CloseAttempt(Attempt& attempt)
{
    for (sqlite3_stmt*& statement : attempt.statements)
    {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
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

// Runs a pragma and returns its first result column of every row.
int QueryRows(sqlite3* db, const char* sql, std::vector<std::string>& rows)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK)
    {
        return code;
    }
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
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
    auto fail = [&](int failedCode) {
        std::string error = sqlite3_errmsg(attempt.db);
        return Failed(std::move(attempt), failedCode, std::move(error));
    };

    // Reading first: switching the journal mode writes to the file.
    std::vector<std::string> problems;
    if ((code = QueryRows(attempt.db, "PRAGMA quick_check", problems)) != SQLITE_OK)
    {
        return fail(code);
    }
    if (problems.size() != 1 || problems.front() != "ok")
    {
        return Failed(std::move(attempt), SQLITE_CORRUPT, "damaged: " + Joined(problems));
    }
    std::vector<std::string> journalMode;
    if ((code = QueryRows(attempt.db, "PRAGMA journal_mode=WAL", journalMode)) != SQLITE_OK)
    {
        return fail(code);
    }
    if (journalMode.empty() || journalMode.front() != "wal")
    {
        // Rollback journaling with synchronous=FULL is just as durable, only slower.
        Log::Warning("Preference database " + path + " cannot use WAL (journal mode " +
                     (journalMode.empty() ? std::string("unknown") : journalMode.front()) + ")");
    }
    if ((code = sqlite3_exec(attempt.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    {
        return fail(code);
    }
    if ((code = sqlite3_exec(attempt.db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
    {
        return fail(code);
    }
    for (size_t i = 0; i < attempt.statements.size(); ++i)
    {
        code = sqlite3_prepare_v3(attempt.db, kStatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT,
                                  &attempt.statements[i], nullptr);
        if (code != SQLITE_OK)
        {
            return fail(code);
        }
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
    return Opened::Ok(
        std::unique_ptr<PreferenceStore>(new PreferenceStore(path, attempt.db, attempt.statements)));
}

PreferenceStore::PreferenceStore(std::string path, sqlite3* db, Statements statements)
    : m_path(std::move(path)), m_db(db), m_statements(statements)
{}

PreferenceStore::~PreferenceStore()
{
    for (sqlite3_stmt* statement : m_statements)
    {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(m_db);
}

sqlite3_stmt* PreferenceStore::Find(std::string_view key)
{
    sqlite3_stmt* select = m_statements[kSelect];
    int code = BindText(select, 1, key);
    if (code == SQLITE_OK)
    {
        code = sqlite3_step(select);
    }
    if (code == SQLITE_ROW)
    {
        return select;
    }
    if (code != SQLITE_DONE)
    {
        Log::Warning("Cannot read preference " + std::string(key) + ": " + sqlite3_errmsg(m_db));
    }
    return nullptr;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue)
{
    ResetOnExit reset(m_statements[kSelect]);
    sqlite3_stmt* row = Find(key);
    if (row == nullptr)
    {
        return defaultValue;
    }
    switch (sqlite3_column_type(row, 0))
    {
    case SQLITE_INTEGER:
    {
        sqlite3_int64 value = sqlite3_column_int64(row, 0);
        bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max();
        return fits ? static_cast<std::int32_t>(value) : defaultValue;
    }
    case SQLITE_TEXT:
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        auto size = static_cast<size_t>(sqlite3_column_bytes(row, 0));
        return ParseDecimalInt32(std::string_view(text, size)).value_or(defaultValue);
    }
    default:
        return defaultValue;
    }
}

std::string PreferenceStore::GetText(std::string_view key, std::string_view defaultValue)
{
    ResetOnExit reset(m_statements[kSelect]);
    sqlite3_stmt* row = Find(key);
    if (row == nullptr)
    {
        return std::string(defaultValue);
    }
    switch (sqlite3_column_type(row, 0))
    {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(row, 0));
    case SQLITE_TEXT:
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    }
    default:
        return std::string(defaultValue);
    }
}

bool PreferenceStore::HasKey(std::string_view key)
{
    ResetOnExit reset(m_statements[kSelect]);
    return Find(key) != nullptr;
}

Status PreferenceStore::SetInt(std::string_view key, std::int32_t value)
{
    return Run(kUpsert, key, "write", sqlite3_bind_int(m_statements[kUpsert], 2, value));
}

Status PreferenceStore::SetText(std::string_view key, std::string_view value)
{
    return Run(kUpsert, key, "write", BindText(m_statements[kUpsert], 2, value));
}

Status PreferenceStore::DeleteKey(std::string_view key)
{
    return Run(kDelete, key, "delete", SQLITE_OK);
}

Status PreferenceStore::DeleteAll()
{
    ResetOnExit reset(m_statements[kDeleteAll]);
    if (sqlite3_step(m_statements[kDeleteAll]) != SQLITE_DONE)
    {
        return Status::Fail("cannot delete the preferences in " + m_path + ": " + sqlite3_errmsg(m_db));
    }
    return Status::Ok();
}

Status PreferenceStore::Run(size_t statement, std::string_view key, std::string_view what, int valueBound)
{
    sqlite3_stmt* write = m_statements[statement];
    ResetOnExit reset(write);
    // Outside an explicit transaction each statement commits by itself; with synchronous=FULL the
    // commit has reached the disk when step returns.
    if (valueBound != SQLITE_OK || BindText(write, 1, key) != SQLITE_OK || sqlite3_step(write) != SQLITE_DONE)
    {
        return Status::Fail("cannot " + std::string(what) + " preference " + std::string(key) + ": " +
                            sqlite3_errmsg(m_db));
    }
    return Status::Ok();
}

Status PreferenceStore::CheckIntegrity()
{
    std::vector<std::string> problems;
    int code = QueryRows(m_db, "PRAGMA integrity_check", problems);
    if (code != SQLITE_OK)
    {
        return Status::Fail("cannot check preference database " + m_path + ": " + sqlite3_errmsg(m_db));
    }
    if (problems.size() != 1 || problems.front() != "ok")
    {
        return Status::Fail("preference database " + m_path + " is damaged: " + Joined(problems));
    }
    return Status::Ok();
}

} // namespace engine
