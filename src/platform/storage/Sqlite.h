#pragma once

#include "platform/runtime/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

// Prepared statements and transactions over an open SQLite connection, so that no store handles
// statement handles, binding lifetimes, resets or rollbacks by hand. Values are only ever bound,
// never spliced into the SQL text.
//
//   sqlite::Statement insert(db, "INSERT INTO notes (key, text) VALUES (?1, ?2)");
//   sqlite::Transaction transaction(db, sqlite::Lock::Write);
//   if (!transaction.IsOpen() || !insert.Bind(1, key).Bind(2, text).Run() || !transaction.Commit())
//   {
//       return Status::Fail("cannot write " + key + ": " + insert.Error() + transaction.Error());
//   }
//
//   sqlite::Statement select(db, "SELECT text FROM notes WHERE key = ?1");
//   select.Bind(1, key);
//   while (select.Next() == sqlite::Step::Row) { texts.push_back(select.Text(0)); }
//   if (select.Code() != 0) { ... select.Error() ... }
//
// A statement keeps the first failure of preparing, binding or stepping: later binds and steps do
// nothing and Next reports Failed, so a chain of binds needs one check at its end. Main thread of
// the connection only.

enum class Step
{
    Row,
    Done,
    Failed,
};

enum class Column
{
    Integer,
    Float,
    Text,
    Blob,
    Null,
};

enum class Reuse
{
    // Prepared for one use, or a few.
    Once,
    // Kept prepared for the connection's life and reset after each use.
    Often,
};

class Statement
{
public:
    Statement(sqlite3* db, std::string_view sql, Reuse reuse = Reuse::Once);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // --- Binding (parameter indexes from 1); the text is copied.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& BindNull(int index);
    // NULL for an empty optional.
    Statement& BindOptional(int index, const std::optional<std::string>& text);
    // NOTE: not copied: `text` must stay alive and unchanged until Reset (a ResetOnExit in the
    // caller's scope). For cached statements on hot paths.
    Statement& BindUncopied(int index, std::string_view text);

    // --- Stepping
    // Row while rows come, then Done; Failed after any failure, now or earlier.
    Step Next();
    // Steps a statement that returns no rows to its end; true when it ran.
    bool Run();
    // Steps to the end and gives the text of `column` of every row; Code tells whether all came.
    std::vector<std::string> ReadAll(int column);
    // Ready to bind and step again: ends the current step, clears the bindings and the failure.
    void Reset();

    // --- The current row (valid until the next Next or Reset); columns from 0.
    Column TypeOf(int column) const;
    // The bytes of a text or blob column, NUL included; "" for NULL.
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;
    std::int64_t Int(int column) const;
    std::int32_t Int32(int column) const;

    // --- The first failure
    // Its extended SQLite result code; 0 while none happened.
    int Code() const { return m_code; }
    // The connection's message for it; "" while none happened.
    const std::string& Error() const { return m_error; }
    // Rows changed by the connection's last finished insert, update or delete.
    int Changes() const;

private:
    void Check(int code);

    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_statement { nullptr };
    int m_code { 0 };
    std::string m_error;
};

// Resets a statement whichever way the scope ends, so that it holds no read lock and no uncopied
// binding past its use.
class ResetOnExit
{
public:
    explicit ResetOnExit(Statement& statement) : m_statement(statement) {}
    ~ResetOnExit() { m_statement.Reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& m_statement;
};

enum class Lock
{
    Read,
    // Taken up front, so that a second writer on the same file waits (or fails) at the start
    // instead of half-way through.
    Write,
};

// BEGIN when made, ROLLBACK when destroyed unless committed.
class Transaction
{
public:
    Transaction(sqlite3* db, Lock lock);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when BEGIN failed (see Error); nothing then is inside a transaction.
    bool IsOpen() const { return m_open; }
    // COMMIT; false when it failed, the transaction then rolled back.
    [[nodiscard]] bool Commit();
    // The failure of BEGIN or COMMIT; "" while none happened.
    const std::string& Error() const { return m_error; }

private:
    sqlite3* m_db { nullptr };
    bool m_open { false };
    std::string m_error;
};

// Runs SQL text that returns no rows (schema, pragmas), several statements allowed; fails with the
// connection's message. ErrorCode, called next, tells the code.
Status Exec(sqlite3* db, std::string_view sql);
// The extended result code of the connection's last failed call.
int ErrorCode(sqlite3* db);

} // namespace engine::sqlite
