/*
 * Checks which database files SqliteAccountStore refuses to open and what it says about them. The
 * tests write or alter accounts.sqlite3 directly, then open the folder that holds it. Patch
 * changes the file between opens, so the store that made it has to be gone by then.
 */
#include "account_server/SqliteAccountStore.h"

#include "platform/testing/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using account_server::SqliteAccountStore;

namespace {

// Overwrites `size` bytes of a closed file at `offset`.
void Patch(const std::string& path, std::streamoff offset, const std::string& bytes)
{
    // Opening for both reading and writing keeps the existing contents, where writing alone would
    // empty the file; a missing file fails to open.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file.is_open()) << path;
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good());
}

} // namespace

// A store that cannot be opened says which file and why, so that the operator can act on it.
TEST(SqliteAccountStoreTest, AFileThatIsNotADatabaseIsRefusedWithItsPathAndSqlitesReason)
{
    engine::testing::TempFolder folder("sg-store");
    const std::string path = folder.File("accounts.sqlite3");
    {
        // The inner block closes the stream, so the bytes are written out before the store opens
        // the file.
        std::ofstream file(path, std::ios::binary);
        file << std::string(4096, 'x');
    }
    const auto opened = SqliteAccountStore::Open(folder.Path().string());
    ASSERT_FALSE(opened.IsOk());
    EXPECT_NE(opened.Error().find(path), std::string::npos) << opened.Error();
    EXPECT_NE(opened.Error().find("not a database"), std::string::npos) << opened.Error();
}

TEST(SqliteAccountStoreTest, ADatabaseOfANewerSchemaIsRefusedAndLeftAsItWas)
{
    engine::testing::TempFolder folder("sg-store");
    const std::string path = folder.File("accounts.sqlite3");
    {
        // The store lives only in this block, so that it is destroyed before the file is patched.
        auto store = SqliteAccountStore::Open(folder.Path().string());
        ASSERT_TRUE(store.IsOk()) << store.Error();
        ASSERT_TRUE(store.Value()->CreateAccount({ .email = "ana@example.com", .fname = "Ana" }).IsOk());
    }
    // The schema version is the header's user version: four big-endian bytes at offset 60.
    Patch(path, 60, std::string("\0\0\0\x07", 4));

    const auto refused = SqliteAccountStore::Open(folder.Path().string());
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("written by a newer server (schema 7)"), std::string::npos)
        << refused.Error();

    // The length is given because the text starts with a zero byte, where a plain literal would
    // end. With version 1 back, the account must still be found.
    Patch(path, 60, std::string("\0\0\0\x01", 4));
    auto reopened = SqliteAccountStore::Open(folder.Path().string());
    ASSERT_TRUE(reopened.IsOk()) << reopened.Error();
    const auto account = reopened.Value()->FindAccount("ANA@example.com");
    ASSERT_TRUE(account.IsOk()) << account.Error();
    ASSERT_TRUE(account.Value().has_value());
    EXPECT_EQ(account.Value()->fname, "Ana");
}
