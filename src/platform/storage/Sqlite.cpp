/*
 * Wraps SQLite's C calls in statement and transaction objects that release what they hold. A
 * statement keeps the first error it meets, and binds and steps then do nothing until Reset, so
 * callers can chain binds and check once after stepping. Next moves to a row, and the column
 * readers look at the row it stands on. A transaction still open when destroyed is rolled back.
 * The connection is borrowed and must outlive both.
 */
#include "platform/storage/Sqlite.h"

#include <sqlite3.h>
#include <utility>

namespace engine::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql, Reuse reuse) : m_db(db)
{
    const unsigned flags = reuse == Reuse::Often ? SQLITE_PREPARE_PERSISTENT : 0;
    // The length is passed, so `sql` needs no terminator. Only its first statement is compiled,
    // since the tail pointer is null.
    Check(sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &m_statement, nullptr));
    if (m_code == 0 && m_statement == nullptr)
    {
        // Only whitespace or a comment: SQLite prepares nothing and says nothing.
        m_code = SQLITE_MISUSE;
        m_error = "no statement in the SQL text";
    }
}

Statement::~Statement()
{
    // Finalizing null does nothing, which covers moved-from statements and those that never
    // prepared.
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_statement(std::exchange(other.m_statement, nullptr)), m_code(other.m_code),
      m_error(std::move(other.m_error))
{}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // A self-move would otherwise finalize the statement and then keep the dangling handle.
    if (this != &other)
    {
        sqlite3_finalize(m_statement);
        m_db = other.m_db;
        m_statement = std::exchange(other.m_statement, nullptr);
        m_code = other.m_code;
        m_error = std::move(other.m_error);
    }
    return *this;
}

void Statement::Check(int code)
{
    if (m_code == 0 && code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
    {
        // The extended code says more, such as 266 (a failed read) for the plain I/O error 10; the
        // returned code serves when the connection recorded none. Both code and message are taken
        // at once, because later calls on the connection overwrite them.
        m_code = sqlite3_extended_errcode(m_db) != SQLITE_OK ? sqlite3_extended_errcode(m_db) : code;
        m_error = sqlite3_errmsg(m_db);
    }
}

Statement& Statement::Bind(int index, std::string_view text)
{
    if (m_code == 0)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go right after
        // the call.
        Check(
            sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    return *this;
}

Statement& Statement::BindUncopied(int index, std::string_view text)
{
    if (m_code == 0)
    {
        // SQLITE_STATIC keeps only the pointer: the bytes must stay alive and unchanged until
        // Reset or another bind to this index.
        Check(sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    }
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (m_code == 0)
    {
        Check(sqlite3_bind_int64(m_statement, index, value));
    }
    return *this;
}

Statement& Statement::BindNull(int index)
{
    if (m_code == 0)
    {
        Check(sqlite3_bind_null(m_statement, index));
    }
    return *this;
}

Statement& Statement::BindOptional(int index, const std::optional<std::string>& text)
{
    // An absent text becomes NULL, while an empty one stays an empty text.
    return text ? Bind(index, std::string_view(*text)) : BindNull(index);
}

Step Statement::Next()
{
    if (m_code != 0)
    {
        return Step::Failed;
    }
    int code = sqlite3_step(m_statement);
    Check(code);
    if (m_code != 0)
    {
        return Step::Failed;
    }
    return code == SQLITE_ROW ? Step::Row : Step::Done;
}

bool Statement::Run()
{
    Step step = Next();
    // Rows are dropped, but stepping on to the end lets the statement complete and, outside a
    // transaction, commit.
    while (step == Step::Row)
    {
        step = Next();
    }
    return step == Step::Done;
}

std::vector<std::string> Statement::ReadAll(int column)
{
    std::vector<std::string> rows;
    // The loop ends the same way on completion and on failure, so callers must check Code() before
    // relying on the rows.
    while (Next() == Step::Row)
    {
        rows.push_back(Text(column));
    }
    return rows;
}

void Statement::Reset()
{
    if (m_statement != nullptr)
    {
        // The reset comes first because SQLite refuses new binds on a statement still in mid-run.
        // Its result only repeats the last step's error. Clearing the bindings drops pointers left
        // by BindUncopied.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        // A statement that never prepared stays failed; one that failed a step may run again.
        m_code = 0;
        m_error.clear();
    }
}

Column Statement::TypeOf(int column) const
{
    switch (sqlite3_column_type(m_statement, column))
    {
    case SQLITE_INTEGER:
        return Column::Integer;
    case SQLITE_FLOAT:
        return Column::Float;
    case SQLITE_TEXT:
        return Column::Text;
    case SQLITE_BLOB:
        return Column::Blob;
    default:
        return Column::Null;
    }
}

std::string Statement::Text(int column) const
{
    // Asking for the text first, then its size, is the order SQLite documents as safe.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (text == nullptr)
    {
        return {};
    }
    // The explicit length keeps NUL bytes inside the text.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::optional<std::string> Statement::OptionalText(int column) const
{
    // The type is asked before the text, since a conversion by Text leaves the column's type
    // undefined.
    if (TypeOf(column) == Column::Null)
    {
        return std::nullopt;
    }
    return Text(column);
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::int32_t Statement::Int32(int column) const
{
    // SQLite keeps just the low 32 bits here, so 4294967297 reads as 1; use Int where the range
    // must be checked.
    return sqlite3_column_int(m_statement, column);
}

int Statement::Changes() const
{
    return sqlite3_changes(m_db);
}

Transaction::Transaction(sqlite3* db, Lock lock) : m_db(db)
{
    // BEGIN IMMEDIATE takes the write lock now, so a busy database shows up here and not at the
    // first write. Plain BEGIN takes no lock until a statement needs one.
    Status begun = Exec(db, lock == Lock::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    m_open = begun.IsOk();
    m_error = begun.Error();
}

Transaction::~Transaction()
{
    if (m_open)
    {
        (void)Exec(m_db, "ROLLBACK");
    }
}

bool Transaction::Commit()
{
    // Covers a BEGIN that failed, whose error text is kept, and a second Commit.
    if (!m_open)
    {
        return false;
    }
    Status committed = Exec(m_db, "COMMIT");
    if (!committed)
    {
        m_error = committed.Error();
        // A failed COMMIT may leave the transaction open (a busy lock); never leave it so.
        if (sqlite3_get_autocommit(m_db) == 0)
        {
            (void)Exec(m_db, "ROLLBACK");
        }
    }
    // Cleared on failure too, so the destructor does not roll back again.
    m_open = false;
    return committed.IsOk();
}

Status Exec(sqlite3* db, std::string_view sql)
{
    // sqlite3_exec needs a terminated text.
    const std::string text(sql);
    // Runs every statement in the text, discarding rows, and stops at the first error.
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        return Status::Fail(sqlite3_errmsg(db));
    }
    return Status::Ok();
}

int ErrorCode(sqlite3* db)
{
    // Holds only until the next call on the connection; TryOpen reads it right after a failed
    // Exec, whose Status carries text but no code.
    return sqlite3_extended_errcode(db);
}

} // namespace engine::sqlite
