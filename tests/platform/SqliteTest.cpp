/*
 * Runs prepared statements and transactions over two connections to the same database file, so
 * that what one connection writes can be checked from the other. The fixture opens both
 * connections and creates the table before each test. The tests then follow the cycle a statement
 * needs: bind, run or step, and reset before it is bound again. An error sticks to the statement
 * on the way, so a chain of binds can be checked once at its end.
 */
#include "platform/storage/Sqlite.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

using engine::sqlite::Lock;
using engine::sqlite::Statement;
using engine::sqlite::Step;
using engine::sqlite::Transaction;

// Two connections to one file in a temp folder, with a table of notes.
class SqliteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first = Open();
        second = Open();
        ASSERT_TRUE(engine::sqlite::Exec(first, "CREATE TABLE notes (key TEXT PRIMARY KEY, text)"));
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so both connections are closed
        // before the destructor of `folder` runs. sqlite3_close_v2 ignores a null pointer.
        sqlite3_close_v2(first);
        sqlite3_close_v2(second);
    }
    sqlite3* Open()
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((folder / "notes.db").string().c_str(), &db), SQLITE_OK);
        // With extended codes on, a step returns SQLITE_CONSTRAINT_PRIMARYKEY rather than the
        // plain SQLITE_CONSTRAINT, and a test below compares that exact value.
        sqlite3_extended_result_codes(db, 1);
        return db;
    }
    static int Count(sqlite3* db)
    {
        Statement count(db, "SELECT count(*) FROM notes");
        // count(*) gives one row even for an empty table, so -1 means that the query failed, not
        // that there are no notes.
        return count.Next() == Step::Row ? count.Int32(0) : -1;
    }

    engine::testing::TempFolder folder { "sqlite-test" };
    sqlite3* first { nullptr };
    sqlite3* second { nullptr };
};

TEST_F(SqliteTest, ATransactionCountsOnlyOnceCommittedAndRollsBackWhenLeft)
{
    Statement insert(first, "INSERT INTO notes (key, text) VALUES (?1, ?2)");
    {
        // Leaves its block without a Commit, so the insert is undone. Until then the writing
        // connection sees its own row and the other one does not.
        Transaction left(first, Lock::Write);
        ASSERT_TRUE(left.IsOpen());
        ASSERT_TRUE(insert.Bind(1, "a").Bind(2, "kept only inside").Run());
        EXPECT_EQ(Count(first), 1);
        EXPECT_EQ(Count(second), 0);
    }
    EXPECT_EQ(Count(first), 0);
    // SQLite refuses new bindings on a statement that was stepped and not yet reset.
    insert.Reset();
    Transaction committed(first, Lock::Write);
    ASSERT_TRUE(insert.Bind(1, "b").Bind(2, "kept").Run());
    EXPECT_TRUE(committed.Commit());
    EXPECT_EQ(Count(second), 1);
    EXPECT_FALSE(committed.Commit()) << "a transaction commits once";
}

TEST_F(SqliteTest, AWriteLockIsTakenAtTheStartSoASecondWriterFailsBeforeWriting)
{
    Transaction holder(first, Lock::Write);
    ASSERT_TRUE(holder.IsOpen());
    Transaction late(second, Lock::Write);
    EXPECT_FALSE(late.IsOpen());
    EXPECT_NE(late.Error().find("locked"), std::string::npos) << late.Error();
    EXPECT_FALSE(late.Commit());
    // A read transaction still starts beside the writer.
    Transaction reader(second, Lock::Read);
    EXPECT_TRUE(reader.IsOpen());
}

TEST_F(SqliteTest, TheFirstFailureStaysUntilResetAndNothingRunsAfterIt)
{
    Statement insert(first, "INSERT INTO notes (key, text) VALUES (?1, ?2)");
    // The statement has two parameters, so index 3 is out of range. The two valid binds after it
    // must not hide that error.
    insert.Bind(3, "no such parameter").Bind(1, "a").Bind(2, "never written");
    EXPECT_EQ(insert.Code(), SQLITE_RANGE);
    EXPECT_FALSE(insert.Error().empty());
    EXPECT_EQ(insert.Next(), Step::Failed);
    EXPECT_EQ(Count(first), 0);

    insert.Reset();
    EXPECT_EQ(insert.Code(), 0);
    EXPECT_TRUE(insert.Bind(1, "a").Bind(2, "written").Run());
    insert.Reset();
    // The same key again breaks the primary key: a step failure, with its own code.
    EXPECT_FALSE(insert.Bind(1, "a").Bind(2, "twice").Run());
    EXPECT_EQ(insert.Code(), SQLITE_CONSTRAINT_PRIMARYKEY);
    EXPECT_NE(insert.Error().find("UNIQUE"), std::string::npos) << insert.Error();
}

TEST_F(SqliteTest, StatementsThatDoNotPrepareReportWhyAndNeverStep)
{
    // SQLite prepares text holding only a comment without an error and hands back a null
    // statement, so the nonzero code expected for the third entry has to come from the wrapper.
    for (const char* sql : { "SELEC nothing", "SELECT * FROM missing", "   -- only a comment" })
    {
        SCOPED_TRACE(sql);
        Statement broken(first, sql);
        EXPECT_NE(broken.Code(), 0);
        EXPECT_FALSE(broken.Error().empty());
        EXPECT_EQ(broken.Next(), Step::Failed);
        broken.Reset();
        EXPECT_EQ(broken.Next(), Step::Failed) << "a statement that never prepared stays failed";
    }
}

TEST_F(SqliteTest, ValuesComeBackByteForByteAndNullStaysApartFromEmpty)
{
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    Statement insert(first, "INSERT INTO notes (key, text) VALUES (?1, ?2)");
    {
        // Uncopied: the text outlives the step and the reset.
        engine::sqlite::ResetOnExit reset(insert);
        ASSERT_TRUE(insert.BindUncopied(1, "nul").BindUncopied(2, withNul).Run());
    }
    {
        // A failing ASSERT returns from the test at once, and the guard resets the statement on
        // that path too.
        engine::sqlite::ResetOnExit reset(insert);
        ASSERT_TRUE(insert.Bind(1, "null").BindOptional(2, std::nullopt).Run());
    }
    {
        engine::sqlite::ResetOnExit reset(insert);
        ASSERT_TRUE(insert.Bind(1, "empty").BindOptional(2, std::string()).Run());
    }
    Statement select(second, "SELECT key, text FROM notes ORDER BY key");
    std::vector<std::pair<std::string, std::optional<std::string>>> rows;
    while (select.Next() == Step::Row)
    {
        rows.emplace_back(select.Text(0), select.OptionalText(1));
    }
    // The loop ends on a failed step as well as after the last row; a zero code tells the two
    // apart.
    EXPECT_EQ(select.Code(), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::optional<std::string>> { "empty", "" }));
    EXPECT_EQ(rows[1], (std::pair<std::string, std::optional<std::string>> { "nul", withNul }));
    EXPECT_EQ(rows[2], (std::pair<std::string, std::optional<std::string>> { "null", std::nullopt }));
}

} // namespace
