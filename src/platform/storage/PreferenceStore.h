#pragma once

#include "platform/runtime/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

namespace sqlite {
class Statement;
}
namespace detail {
// The store's cached statements, prepared once at open and reset after every use.
struct PreferenceStatements;
} // namespace detail

// The persistent key-value store of 32-bit ints and texts, one SQLite file per data folder.
//
//   auto opened = engine::PreferenceStore::Open(dataFolder + "/preferences.db");
//   if (!opened) { engine::Log::Error(opened.Error()); ... }
//   std::unique_ptr<engine::PreferenceStore> prefs = std::move(opened).Value();
//   if (!prefs->SetInt("LangSelectCount", prefs->GetInt("LangSelectCount", 0) + 1)) { ... }
//
// Durability: the file is in WAL mode with synchronous=FULL and every set or delete is its own
// committed transaction, so a write is on disk when it returns; a crash or kill right after loses
// nothing and never leaves the file damaged.
//
// One key holds one value; a set replaces the value whatever its kind was. Reads across kinds,
// which happen because two generations of menus share "Language" (one writes "Espanol" as text,
// the other writes and reads 34 as an int):
//   - GetInt of a text value: a text that is a decimal integer (an optional '+' or '-', then only
//     the digits 0-9, no spaces, within the 32-bit range) reads as that integer; any other text,
//     "Espanol" and "" included, reads as the default.
//   - GetText of an int value: its decimal text, "34" or "-7".
//
// A file that cannot be opened as our database (not a database, damaged, a table of another shape)
// is renamed to "<path>.corrupt-<n>" (n the first free number, so an earlier copy is never
// replaced; its -wal and -shm files move with it), an error line is logged, and a fresh database
// takes its place. A failure that says nothing about the file (a missing folder, a lock held
// elsewhere, a full disk) fails the open and leaves the file alone.
//
// Main thread only. Keys and values may hold any bytes, NUL included.
class PreferenceStore
{
public:
    // Opens or creates the database at `path`. Fails, with the reason, when no usable database can
    // be had there; the folder must exist.
    static Result<std::unique_ptr<PreferenceStore>> Open(const std::string& path);
    // Closes the file; the last connection to it folds the WAL back in.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Reads. A missing key, or a value that does not read as the kind asked (see above), yields
    // `defaultValue`; so does a failed read, with a warning line.
    // The int, or a text's decimal integer.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    // The text, or an int's decimal text.
    std::string GetText(std::string_view key, std::string_view defaultValue);
    // True when the key holds a value of either kind; false after a failed read, with a warning line.
    bool HasKey(std::string_view key);

    // Writes, each its own transaction, on disk when it returns Ok.
    // Replaces the key's value, of either kind.
    Status SetInt(std::string_view key, std::int32_t value);
    // Replaces the key's value, of either kind.
    Status SetText(std::string_view key, std::string_view value);
    // Ok also when the key was missing.
    Status DeleteKey(std::string_view key);
    // Removes every key; the file stays.
    Status DeleteAll();

    // Runs SQLite's full integrity check; the failure text lists what is wrong.
    Status CheckIntegrity();
    // The file this store writes.
    const std::string& Path() const { return m_path; }

private:
    PreferenceStore(std::string path, sqlite3* db, std::unique_ptr<detail::PreferenceStatements> statements);
    // Steps the cached select for `key`: true when it stands on the key's row (a failed read logs
    // a warning). The caller resets it.
    bool Find(std::string_view key);
    // Steps a write statement, bound already, to its commit.
    Status Finish(sqlite::Statement& write, std::string_view key, std::string_view what);

    std::string m_path;
    sqlite3* m_db { nullptr };
    std::unique_ptr<detail::PreferenceStatements> m_statements;
};

} // namespace engine
