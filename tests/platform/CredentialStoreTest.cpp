/*
 * Exercises an encrypted store of named values through its public calls, and checks what it leaves
 * on disk and in the log. The fixture gives each test a temporary folder and a log capture that is
 * attached before the test body runs. Several tests write through one store, let it go out of
 * scope and open a second on the same path, so that what they read must have come from the files.
 * Others change the sealed file, its key or its folder, then check both the value returned and the
 * exact warning or error. Wherever log lines are compared in full, they are also searched for the
 * secret.
 */
#include "platform/storage/CredentialStore.h"

#include "platform/runtime/Log.h"
#include "platform/testing/TempDir.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using engine::CredentialStore;
using engine::testing::ReadFileBytes;
using engine::testing::WriteFileBytes;

// Long and distinctive, so finding it in a file or a log line can't be a chance match.
constexpr std::string_view kSecret = "correct horse battery staple 42!";

// The mask drops the file type but keeps the setuid, setgid and sticky bits, so a comparison with
// 0600 also fails on a stray special bit. If stat fails, the zeroed struct gives mode 0 besides
// the recorded failure.
mode_t ModeOf(const std::string& path)
{
    struct stat info = {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class CredentialStoreTest : public ::testing::Test
{
protected:
    // Returns null after recording the failure, because an ASSERT can't be used in a function that
    // returns a value. Callers must check the pointer before using it.
    std::unique_ptr<CredentialStore> OpenStore()
    {
        auto opened = CredentialStore::Open(m_path);
        EXPECT_TRUE(opened.IsOk()) << opened.Error();
        return opened.IsOk() ? std::move(opened).Value() : nullptr;
    }

    // Every line so far, checked for the secret on the way.
    std::vector<engine::LogLine> Lines() const
    {
        std::vector<engine::LogLine> lines = m_capture->Lines();
        for (const engine::LogLine& line : lines)
        {
            EXPECT_THAT(line.text, ::testing::Not(::testing::HasSubstr(std::string(kSecret))));
        }
        return lines;
    }
    // The lines are dropped on purpose: the check is the search that Lines() makes on each of
    // them.
    void ExpectSecretInNoLogLine() const { Lines(); }

    // Declared first because the initialiser of m_path calls it. Members are destroyed in reverse
    // order, so the folder outlives the log attachment.
    engine::testing::TempDir m_dir;
    // A folder that does not exist yet: the store makes it.
    std::string m_path { m_dir.File("account/credentials.sealed") };
    std::shared_ptr<engine::CaptureSink> m_capture { std::make_shared<engine::CaptureSink>() };
    // Must follow m_capture, which it is built from. Warnings given while a store opens are
    // therefore captured too.
    engine::Log::Attachment m_attached { engine::Log::Attach(m_capture) };
};

TEST_F(CredentialStoreTest, ValuesSurviveReopenByKeyName)
{
    {
        // The inner block destroys this store before the second one opens, so the reads below
        // can't be served from its memory.
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Get("Password"), "");
        ASSERT_TRUE(store->Set("Password", "first"));
        // The explicit length keeps the zero byte: built from the bare literal, the string would
        // end after "t".
        ASSERT_TRUE(store->Set("AppleToken", std::string("t\0k", 3)));
        ASSERT_TRUE(store->Set("Password", kSecret));
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("Password"), kSecret);
    EXPECT_EQ(store->Get("AppleToken"), std::string("t\0k", 3));
    // Key names are case-sensitive, and an unknown or empty name reads as an empty value.
    EXPECT_EQ(store->Get("password"), "");
    EXPECT_EQ(store->Get(""), "");
    // Reading a name that was never set is normal and must not be logged.
    EXPECT_THAT(Lines(), ::testing::IsEmpty());
}

TEST_F(CredentialStoreTest, DeleteRemovesOnlyThatKeyDurably)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("Password", kSecret));
        ASSERT_TRUE(store->Set("Other", "stays"));
        ASSERT_TRUE(store->Delete("Password"));
        // Deleting a name that isn't there counts as success.
        EXPECT_TRUE(store->Delete("NeverSet"));
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("Password"), "");
    EXPECT_EQ(store->Get("Other"), "stays");
    EXPECT_THAT(ReadFileBytes(m_path), ::testing::Not(::testing::HasSubstr(std::string(kSecret))));
}

TEST_F(CredentialStoreTest, KeyFileAndFolderArePrivateWhateverTheUmask)
{
    // With a umask of 0 nothing is masked off, so the private modes checked below must come from
    // the store itself. The umask belongs to the whole process, so it is put back before the first
    // ASSERT, which could return early and leave 0 for later tests.
    const mode_t previous = ::umask(0);
    auto store = OpenStore();
    const bool set = store && store->Set("Password", kSecret).IsOk();
    ::umask(previous);
    ASSERT_TRUE(set);
    EXPECT_EQ(store->KeyPath(), m_path + ".key");
    EXPECT_EQ(ModeOf(store->KeyPath()), 0600u);
    EXPECT_EQ(ModeOf(m_path), 0600u);
    EXPECT_EQ(ModeOf(m_dir.File("account")), 0700u);
    EXPECT_EQ(std::filesystem::file_size(store->KeyPath()), CredentialStore::kKeyBytes);
}

TEST_F(CredentialStoreTest, SecretIsInNoFileInPlainFormAndEveryWriteSealsAfresh)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set("Password", kSecret));
    const std::string firstSeal = ReadFileBytes(m_path);
    ASSERT_TRUE(store->Set("Password", kSecret));
    const std::string secondSeal = ReadFileBytes(m_path);

    size_t files = 0;
    // The walk covers the whole temporary folder, so a leftover temporary file would be searched
    // and counted too. Key names are held to the same rule as values.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
    {
        if (entry.is_regular_file())
        {
            ++files;
            const std::string bytes = ReadFileBytes(entry.path().string());
            EXPECT_THAT(bytes, ::testing::Not(::testing::HasSubstr(std::string(kSecret)))) << entry.path();
            EXPECT_THAT(bytes, ::testing::Not(::testing::HasSubstr("Password"))) << entry.path();
        }
    }
    EXPECT_EQ(files, 2u) << "the sealed file and its key, no temporary left behind";
    EXPECT_EQ(firstSeal.size(), secondSeal.size());
    EXPECT_NE(firstSeal, secondSeal) << "the same value sealed twice must not give the same bytes";
    EXPECT_THAT(Lines(), ::testing::IsEmpty());
}

// The damage is a plain function pointer, so the lambdas in the table can't capture anything. The
// problem is the text expected in brackets in both warnings.
struct DamageCase
{
    std::string name;
    std::string (*damage)(std::string sealed);
    std::string problem;
};

// GCC 12 at -O3 inlines this into the lambdas below and then warns about a write into an empty
// string it imagines (a known false positive of its string-overflow analysis); out of line, it
// has nothing to imagine.
[[gnu::noinline]] std::string FlipByte(std::string bytes, size_t at)
{
    // XOR with 1 changes any byte, for example 0x41 to 0x40, and at() throws on an offset past the
    // end instead of writing there.
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
    return bytes;
}

// The offsets follow the layout: byte 2 is in the header (0 to 7), 8 + 5 = 13 in the nonce (8 to
// 31), and 8 + 24 + 3 = 35 is the fourth byte of the sealed entries. A file cut to its 8 intact
// header bytes is refused as no sealed file, while one that is a byte short fails authentication.
TEST_F(CredentialStoreTest, DamagedSealedFileReadsEmptyWithAWarningAndIsSetAsideOnTheNextWrite)
{
    // Header 8 bytes, nonce 24, then the sealed entries with their 16-byte tag at the end.
    const DamageCase cases[] = {
        { "header", [](std::string s) { return FlipByte(std::move(s), 2); }, "not a sealed credential file" },
        { "nonce", [](std::string s) { return FlipByte(std::move(s), 8 + 5); }, "authentication failed" },
        { "content", [](std::string s) { return FlipByte(std::move(s), 8 + 24 + 3); },
          "authentication failed" },
        // The last byte's place is taken before the text is moved: the order of arguments is the compiler's.
        { "tag",
          [](std::string s) {
              const size_t last = s.size() - 1;
              return FlipByte(std::move(s), last);
          },
          "authentication failed" },
        { "truncated by a byte", [](std::string s) { return s.substr(0, s.size() - 1); },
          "authentication failed" },
        { "truncated to the header", [](std::string s) { return s.substr(0, 8); },
          "not a sealed credential file" },
        { "emptied", [](std::string) { return std::string(); }, "not a sealed credential file" },
        { "grown", [](std::string s) { return s + "x"; }, "authentication failed" },
    };
    for (const DamageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the set-aside name at .corrupt-1.
        engine::testing::TempDir dir;
        const std::string path = dir.File("credentials.sealed");
        auto store = CredentialStore::Open(path).Value();
        ASSERT_TRUE(store->Set("Password", kSecret));
        const std::string damaged = c.damage(ReadFileBytes(path));
        ASSERT_TRUE(WriteFileBytes(path, damaged));
        m_capture->Clear();

        // The store is still open from the write above, so an empty result shows that Get goes
        // back to the file.
        EXPECT_EQ(store->Get("Password"), "");
        const std::vector<engine::LogLine> expected {
            { engine::Severity::Warning,
              "Credential file " + path + " cannot be read (" + c.problem + "); reading Password as empty" },
        };
        EXPECT_EQ(Lines(), expected);

        m_capture->Clear();
        ASSERT_TRUE(store->Set("AppleToken", "fresh"));
        EXPECT_TRUE(m_capture->Contains(
            engine::Severity::Warning, "Credential file " + path + " cannot be read (" + c.problem +
                                           "); moved it to " + path + ".corrupt-1 and started an empty one"));
        // The damaged bytes are kept unchanged under the new name.
        EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), damaged);
        EXPECT_EQ(store->Get("AppleToken"), "fresh");
        EXPECT_EQ(store->Get("Password"), "");
        ExpectSecretInNoLogLine();
    }
}

TEST_F(CredentialStoreTest, FileSealedUnderAnotherKeyReadsEmpty)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("Password", kSecret));
    }
    // Opening again makes a new key and succeeds; the mismatch with the old sealed file shows only
    // when a value is read.
    ASSERT_TRUE(std::filesystem::remove(m_path + ".key"));
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("Password"), "");
    EXPECT_TRUE(m_capture->Contains(engine::Severity::Warning, "Credential file " + m_path +
                                                                   " cannot be read (authentication failed); "
                                                                   "reading Password as empty"));
    ExpectSecretInNoLogLine();
}

TEST_F(CredentialStoreTest, KeyFileOpenToOthersIsRestrictedAndStillUsed)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("Password", kSecret));
    }
    ASSERT_EQ(::chmod((m_path + ".key").c_str(), 0644), 0);
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(ModeOf(m_path + ".key"), 0600u);
    EXPECT_EQ(store->Get("Password"), kSecret);
    const std::vector<engine::LogLine> expected {
        { engine::Severity::Warning,
          "Credential key " + m_path + ".key was open to other users; restricting it to mode 0600" },
    };
    // The exact comparison also shows that reading the value added no warning.
    EXPECT_EQ(Lines(), expected);
}

TEST_F(CredentialStoreTest, DamagedKeyFileIsSetAsideAndReplaced)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("Password", kSecret));
    }
    const std::string keyPath = m_path + ".key";
    const std::string shortKey = ReadFileBytes(keyPath).substr(0, 20);
    ASSERT_TRUE(WriteFileBytes(keyPath, shortKey));
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(ReadFileBytes(keyPath + ".corrupt-1"), shortKey);
    EXPECT_EQ(std::filesystem::file_size(keyPath), CredentialStore::kKeyBytes);
    EXPECT_EQ(ModeOf(keyPath), 0600u);
    EXPECT_TRUE(m_capture->Contains(engine::Severity::Warning, "Credential key " + keyPath +
                                                                   " is damaged; moved it to " + keyPath +
                                                                   ".corrupt-1 and made a new one"));
    // The sealed file is intact, but the replacement key can't open it. The write below must still
    // succeed.
    EXPECT_EQ(store->Get("Password"), "");
    ASSERT_TRUE(store->Set("Password", "new"));
    EXPECT_EQ(store->Get("Password"), "new");
    ExpectSecretInNoLogLine();
}

TEST_F(CredentialStoreTest, FolderThatIsAFileFailsTheOpen)
{
    const std::string blocker = m_dir.File("account");
    ASSERT_TRUE(WriteFileBytes(blocker, "not a folder"));
    auto opened = CredentialStore::Open(m_path);
    ASSERT_FALSE(opened.IsOk());
    EXPECT_EQ(opened.Error(), "credential folder " + blocker + " is not a folder");
    EXPECT_EQ(ReadFileBytes(blocker), "not a folder");
}

// Only a file that was read and failed authentication is set aside; one the system refuses to read
// may be fine and stays.
TEST_F(CredentialStoreTest, SealedPathThatCannotBeReadFailsTheWriteAndStays)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // This succeeds only if nothing has the name yet, so it also shows that opening a store
    // doesn't create the sealed file.
    ASSERT_TRUE(std::filesystem::create_directory(m_path));
    engine::Status written = store->Set("Password", kSecret);
    ASSERT_FALSE(written.IsOk());
    EXPECT_EQ(written.Error(), "cannot read credential file " + m_path + ": not a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(m_path));
    EXPECT_FALSE(std::filesystem::exists(m_path + ".corrupt-1"));
    ExpectSecretInNoLogLine();
}

} // namespace
