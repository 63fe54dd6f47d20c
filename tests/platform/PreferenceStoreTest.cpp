/*
 * Exercises a key and value store kept in an SQLite file: typed reads and writes across reopening,
 * conversion between integers and text, survival of a killed writer, and the handling of damaged,
 * empty or unopenable paths. Each fixture test has its own folder, database path and log capture.
 * The usual course is to write through one store, destroy it, open the path again and check
 * values, files left on disk and logged lines. Two tests fork a child to be killed or stripped of
 * privileges, and the parent judges it by its pipe and exit status.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/runtime/Log.h"
#include "platform/testing/TempDir.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::PreferenceStore;
using engine::testing::ReadFileBytes;
using engine::testing::WriteFileBytes;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

class PreferenceStoreTest : public ::testing::Test
{
protected:
    std::unique_ptr<PreferenceStore> OpenStore() { return OpenStore(m_path); }
    // Returns null after recording the failure, because a fatal gtest assertion cannot be used in
    // a function that returns a value. Callers therefore assert the pointer before using it.
    std::unique_ptr<PreferenceStore> OpenStore(const std::string& path)
    {
        auto opened = PreferenceStore::Open(path);
        EXPECT_TRUE(opened.IsOk()) << opened.Error();
        return opened.IsOk() ? std::move(opened).Value() : nullptr;
    }

    // Filters a copy, so the capture itself keeps its informational lines and can be asked again.
    std::vector<engine::LogLine> ErrorsAndWarnings() const
    {
        std::vector<engine::LogLine> lines = m_capture->Lines();
        std::erase_if(lines,
                      [](const engine::LogLine& line) { return line.severity == engine::Severity::Info; });
        return lines;
    }

    // The order of these members matters: the path is built from the folder and the attachment
    // from the capture. Destruction runs in reverse, so the attachment goes before the fixture's
    // hold on the capture, and the folder goes last.
    engine::testing::TempDir m_dir;
    std::string m_path { m_dir.File("preferences.db") };
    std::shared_ptr<engine::CaptureSink> m_capture { std::make_shared<engine::CaptureSink>() };
    engine::Log::Attachment m_attached { engine::Log::Attach(m_capture) };
};

TEST_F(PreferenceStoreTest, ValuesOfEveryShapeSurviveReopen)
{
    // The explicit length keeps the NUL inside the key: 5 characters, the NUL and 7 more make 13.
    // Built from the bare literal, the string would end at "Email".
    const std::string nulKey("Email\0Profile", 13);
    const std::string nulText("a\0b", 3);
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("LangSelectCount", 1));
        ASSERT_TRUE(store->SetInt("Min", kIntMin));
        ASSERT_TRUE(store->SetInt("Max", kIntMax));
        ASSERT_TRUE(store->SetText("FirstName", "Zoë 日本"));
        ASSERT_TRUE(store->SetText("Empty", ""));
        // Would end the statement early if the store pasted values into its SQL; it has to come
        // back character for character.
        ASSERT_TRUE(store->SetText("Quote", "x'); DROP TABLE preferences; --"));
        ASSERT_TRUE(store->SetText(nulKey, nulText));
        // The last write wins, whatever the kind was before.
        ASSERT_TRUE(store->SetInt("LangSelectCount", 2));
        ASSERT_TRUE(store->SetText("Max", "now text"));
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("LangSelectCount", 0), 2);
    EXPECT_EQ(store->GetInt("Min", 0), kIntMin);
    EXPECT_EQ(store->GetText("Max", "-"), "now text");
    EXPECT_EQ(store->GetText("FirstName", "-"), "Zoë 日本");
    // An empty text is a stored value, so the default "-" must not appear and the key counts as
    // present.
    EXPECT_EQ(store->GetText("Empty", "-"), "");
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetText("Quote", "-"), "x'); DROP TABLE preferences; --");
    EXPECT_EQ(store->GetText(nulKey, "-"), nulText);
    EXPECT_FALSE(store->HasKey("Email")) << "a key must not match at its first NUL";
    EXPECT_FALSE(store->HasKey("LastName"));
    EXPECT_EQ(store->GetInt("LastName", 7), 7);
    EXPECT_EQ(store->GetText("LastName", "none"), "none");
    EXPECT_TRUE(store->CheckIntegrity()) << store->CheckIntegrity().Error();
    EXPECT_THAT(ErrorsAndWarnings(), ::testing::IsEmpty());
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllAreDurable)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetText("Email", "a@b.c"));
        ASSERT_TRUE(store->SetInt("LearningLanguage", 34));
        ASSERT_TRUE(store->SetText("AppleName", "Doe"));
        ASSERT_TRUE(store->DeleteKey("Email"));
        // Deleting a key that does not exist is a success, so callers need not check for it first.
        EXPECT_TRUE(store->DeleteKey("NeverWritten"));
    }
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->HasKey("Email"));
        EXPECT_EQ(store->GetText("Email", ""), "");
        EXPECT_EQ(store->GetInt("LearningLanguage", 10), 34);
        // Done in the second session so that the third one shows whether the deletion reached the
        // file.
        ASSERT_TRUE(store->DeleteAll());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("LearningLanguage"));
    EXPECT_FALSE(store->HasKey("AppleName"));
    // Clearing everything must leave the store able to take new values.
    ASSERT_TRUE(store->SetInt("LearningLanguage", 14));
    EXPECT_EQ(store->GetInt("LearningLanguage", 10), 14);
}

struct IntOfTextCase
{
    std::string text;
    std::int32_t expected;
};

TEST_F(PreferenceStoreTest, IntReadOfTextAcceptsOnlyA32BitDecimalInteger)
{
    // Differs from every number the valid texts stand for, so a result of 10 can only mean that
    // the text was rejected.
    constexpr std::int32_t kDefault = 10;
    // The limit is on the value, not on the number of digits: a long run of zeros before 34 still
    // reads as 34, while 2147483648, one above the maximum, gives the default instead of wrapping
    // round. The whole text must be the number, so a space, a trailing letter or a trailing NUL
    // rejects it.
    const IntOfTextCase cases[] = {
        { "34", 34 },
        { "-7", -7 },
        { "+5", 5 },
        { "007", 7 },
        { "-0", 0 },
        { "00000000000000000000034", 34 },
        { "2147483647", kIntMax },
        { "-2147483648", kIntMin },
        { "2147483648", kDefault },
        { "-2147483649", kDefault },
        { "99999999999999999999999", kDefault },
        { "Espanol", kDefault },
        { "", kDefault },
        { "+", kDefault },
        { "-", kDefault },
        { "+-5", kDefault },
        { "--5", kDefault },
        { " 34", kDefault },
        { "34 ", kDefault },
        { "3.0", kDefault },
        { "1e3", kDefault },
        { "0x22", kDefault },
        { "34abc", kDefault },
        { std::string("34\0", 3), kDefault },
        { "\xd9\xa3\xd9\xa4", kDefault }, // Arabic-Indic digits three and four
    };
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const IntOfTextCase& c : cases)
    {
        ASSERT_TRUE(store->SetText("Language", c.text));
        EXPECT_EQ(store->GetInt("Language", kDefault), c.expected) << "text \"" << c.text << "\"";
        // Checked after the integer read, which must not convert or rewrite what is stored, even
        // when it falls back to the default.
        EXPECT_EQ(store->GetText("Language", "-"), c.text) << "the text itself must stay readable";
    }
}

TEST_F(PreferenceStoreTest, TextReadOfIntIsItsDecimalText)
{
    const std::pair<std::int32_t, std::string> cases[] = {
        { 34, "34" }, { 0, "0" }, { -7, "-7" }, { kIntMax, "2147483647" }, { kIntMin, "-2147483648" },
    };
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const auto& [value, text] : cases)
    {
        ASSERT_TRUE(store->SetInt("Language", value));
        EXPECT_EQ(store->GetText("Language", "English"), text);
        // Reading the value as text first must not turn the stored integer into something GetInt
        // no longer accepts.
        EXPECT_EQ(store->GetInt("Language", 10), value);
    }
}

// The classic language screen and the panel menu both use "Language".
TEST_F(PreferenceStoreTest, BothMenusShareTheLanguageKey)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetText("Language", "Espanol"));
    EXPECT_TRUE(store->HasKey("Language"));
    EXPECT_EQ(store->GetInt("Language", 14), 14) << "a language name is not a language code";
    ASSERT_TRUE(store->SetInt("Language", 34));
    EXPECT_EQ(store->GetInt("Language", 14), 34);
    EXPECT_EQ(store->GetText("Language", "English"), "34");
}

// A pipe read may deliver fewer bytes than asked for, so this loops until the record is complete.
// End of file and a read error both give false, and so does a record cut off part way.
bool ReadExactly(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        ssize_t n = ::read(fd, bytes, size);
        if (n <= 0)
        {
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string BurstKey(std::int32_t i)
{
    return "burst-" + std::to_string(i);
}

std::string BurstText(std::int32_t i)
{
    // Holds the index, so a value stored under the wrong key is noticed and not only a missing
    // one.
    return "value " + std::to_string(i) + " of the burst";
}

// Runs in the forked child: a burst of writes, each acknowledged through the pipe once it returned.
[[noreturn]] void WriteBurst(const std::string& path, int ackFd, std::int32_t count)
{
    // Opened after the fork, since an SQLite connection must not be carried into a child process.
    // All ways out use _exit, which skips the exit handlers and destructors inherited from the
    // parent; status 2 means the open failed, 3 a failed write or acknowledgement.
    auto opened = PreferenceStore::Open(path);
    if (!opened)
    {
        ::_exit(2);
    }
    auto store = std::move(opened).Value();
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Even numbers store integers and odd ones text; the check in the parent relies on the
        // same split.
        engine::Status written =
            i % 2 == 0 ? store->SetInt(BurstKey(i), i) : store->SetText(BurstKey(i), BurstText(i));
        // The number goes out only after the store call has returned, so each number in the pipe
        // stands for a finished write. Four bytes are written to a pipe in one piece, so a kill
        // cannot leave half a number.
        if (!written || ::write(ackFd, &i, sizeof i) != sizeof i)
        {
            ::_exit(3);
        }
    }
    ::_exit(0);
}

TEST_F(PreferenceStoreTest, EveryReturnedWriteSurvivesAKillMidBurst)
{
    // Far above the kill threshold, so that the child is still busy when the signal arrives.
    constexpr std::int32_t kBurst = 20000;
    constexpr std::int32_t kKillAfter = 1000;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(pipeFds[0]);
        WriteBurst(m_path, pipeFds[1], kBurst);
    }
    ::close(pipeFds[1]);

    // The parent has closed its own copy of the write end by now. With that still open, the
    // draining loop below would wait for ever, because end of file comes only once no writer is
    // left.
    std::int32_t acknowledged = 0;
    std::int32_t ack = -1;
    while (acknowledged < kKillAfter && ReadExactly(pipeFds[0], &ack, sizeof ack))
    {
        // The child counts up from 0 without gaps, so the next number must equal the count so far.
        ASSERT_EQ(ack, acknowledged);
        ++acknowledged;
    }
    ::kill(child, SIGKILL);
    // Acknowledgements already in the pipe are writes that returned before the kill.
    while (ReadExactly(pipeFds[0], &ack, sizeof ack))
    {
        ASSERT_EQ(ack, acknowledged);
        ++acknowledged;
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit by the child itself would mean a failed write or a finished burst, and then the kill
    // would have tested nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own with status " << status << " after " << acknowledged << " writes";
    ASSERT_GE(acknowledged, kKillAfter);
    ASSERT_LT(acknowledged, kBurst);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->CheckIntegrity()) << store->CheckIntegrity().Error();
    EXPECT_THAT(ErrorsAndWarnings(), ::testing::IsEmpty());
    // A database left behind by a killed process has to be recovered in place, not treated as
    // damaged.
    EXPECT_FALSE(std::filesystem::exists(m_path + ".corrupt-1"));
    // With 1003 acknowledgements, writes 0 to 1002 must be there, 1003 may be, and 1004 must not.
    for (std::int32_t i = 0; i < acknowledged; ++i)
    {
        if (i % 2 == 0)
        {
            ASSERT_EQ(store->GetInt(BurstKey(i), -1), i) << "returned write " << i << " was lost";
        }
        else
        {
            ASSERT_EQ(store->GetText(BurstKey(i), ""), BurstText(i)) << "returned write " << i << " was lost";
        }
    }
    // The write in flight at the kill may or may not have landed; none after it was issued.
    EXPECT_FALSE(store->HasKey(BurstKey(acknowledged + 1)));
}

// A database the store wrote, then damaged inside the table's first page.
std::string DamagedTable(const std::string& path)
{
    {
        // The inner block destroys the store, and so closes the database, before the file's bytes
        // are read.
        auto store = PreferenceStore::Open(path).Value();
        for (int i = 0; i < 200; ++i)
        {
            // 200 values of 100 bytes come to 20000 bytes, more than the three 4096-byte pages the
            // size check below asks for.
            EXPECT_TRUE(store->SetText("key " + std::to_string(i), std::string(100, 'x')));
        }
    }
    std::string bytes = ReadFileBytes(path);
    EXPECT_GT(bytes.size(), 3 * 4096u);
    // Leaves the first 4096 bytes alone, so the file still begins like a proper database and the
    // damage lies further in.
    bytes.replace(4096, 64, std::string(64, '\xff'));
    return bytes;
}

struct DamagedFileCase
{
    std::string name;
    // Returns the bytes to place at the path. It is given the path because DamagedTable builds a
    // real database there first; the other makers ignore it.
    std::string (*make)(const std::string& path);
    std::string reason; // empty where SQLite's wording is its own business
};

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideWithItsWalAndAFreshOneUsed)
{
    const DamagedFileCase cases[] = {
        { "garbage", [](const std::string&) { return std::string(5000, '\x5a'); }, "file is not a database" },
        { "garbage after a valid header",
          [](const std::string&) { return std::string("SQLite format 3\0", 16) + std::string(4080, '\x01'); },
          "" },
        { "damaged table page", DamagedTable, "" },
    };
    for (const DamagedFileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that every one of them is moved to the number 1.
        engine::testing::TempDir dir;
        const std::string path = dir.File("preferences.db");
        const std::string bytes = c.make(path);
        const std::string walBytes = "a wal of the damaged file, not to be replayed into the fresh one";
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        ASSERT_TRUE(WriteFileBytes(path + "-wal", walBytes));
        // Drops whatever was logged while the damaged file was being made, so that the line count
        // below covers just this open.
        m_capture->Clear();

        auto opened = PreferenceStore::Open(path);
        ASSERT_TRUE(opened.IsOk()) << opened.Error();
        auto store = std::move(opened).Value();

        const std::vector<engine::LogLine> lines = ErrorsAndWarnings();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].severity, engine::Severity::Error);
        const std::string prefix = "Preference database " + path + " is unusable (";
        const std::string suffix = "); moved it to " + path + ".corrupt-1 and started a fresh one";
        if (!c.reason.empty())
        {
            EXPECT_EQ(lines[0].text, prefix + c.reason + suffix);
        }
        EXPECT_THAT(lines[0].text, StartsWith(prefix));
        EXPECT_THAT(lines[0].text, ::testing::EndsWith(suffix));
        // The damaged file and its companion are kept byte for byte under the same number, so the
        // pair stays together.
        EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), bytes);
        EXPECT_EQ(ReadFileBytes(path + ".corrupt-1-wal"), walBytes);

        // This key was in the damaged table; finding it would mean old content had leaked into the
        // fresh database.
        EXPECT_FALSE(store->HasKey("key 0"));
        ASSERT_TRUE(store->SetText("Email", "fresh@store"));
        // Closes the first store before the next is opened. Assignment alone would open the second
        // while the first was still alive.
        store.reset();
        store = OpenStore(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetText("Email", ""), "fresh@store");
        EXPECT_TRUE(store->CheckIntegrity());
    }
}

TEST_F(PreferenceStoreTest, MovingAsideNeverReplacesAnEarlierCopy)
{
    // Number 1 is taken by a database copy and number 2 by a companion, so the two damaged files
    // below must land on 3 and 4.
    ASSERT_TRUE(WriteFileBytes(m_path + ".corrupt-1", "first copy"));
    // A companion in the way makes its number taken as well.
    ASSERT_TRUE(WriteFileBytes(m_path + ".corrupt-2-wal", "someone's wal"));
    ASSERT_TRUE(WriteFileBytes(m_path, "second damaged file"));
    // The returned store is a temporary destroyed at the end of this statement, so the database is
    // closed before the path is overwritten.
    ASSERT_TRUE(OpenStore());
    ASSERT_TRUE(WriteFileBytes(m_path, "third damaged file"));
    ASSERT_TRUE(OpenStore());

    EXPECT_EQ(ReadFileBytes(m_path + ".corrupt-1"), "first copy");
    EXPECT_EQ(ReadFileBytes(m_path + ".corrupt-2-wal"), "someone's wal");
    // Number 2 is skipped altogether; using it would have paired the moved file with a wal that
    // belongs to something else.
    EXPECT_FALSE(std::filesystem::exists(m_path + ".corrupt-2"));
    EXPECT_EQ(ReadFileBytes(m_path + ".corrupt-3"), "second damaged file");
    EXPECT_EQ(ReadFileBytes(m_path + ".corrupt-4"), "third damaged file");
    EXPECT_EQ(m_capture->Count("Preference database " + m_path +
                               " is unusable (file is not a database); moved it to " + m_path +
                               ".corrupt-4 and started a fresh one"),
              1u);
}

TEST_F(PreferenceStoreTest, EmptyFileIsAFreshDatabaseNotADamagedOne)
{
    // SQLite takes a file of zero bytes for a database with nothing in it, so no error is logged
    // and nothing is moved.
    ASSERT_TRUE(WriteFileBytes(m_path, ""));
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("LangSelectCount", 1));
    EXPECT_THAT(ErrorsAndWarnings(), ::testing::IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(m_path + ".corrupt-1"));
}

TEST_F(PreferenceStoreTest, UnopenablePathFailsAndTouchesNothing)
{
    const std::string inMissingFolder = m_dir.File("no such folder/preferences.db");
    auto missing = PreferenceStore::Open(inMissingFolder);
    ASSERT_FALSE(missing.IsOk());
    EXPECT_THAT(missing.Error(), StartsWith("cannot open preference database " + inMissingFolder + ": "));
    // The open may create the database file but not the folder meant to hold it.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("no such folder")));

    const std::string folder = m_dir.File("a folder");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // Shows that the folder and its content were left alone.
    ASSERT_TRUE(WriteFileBytes(folder + "/inside", "kept"));
    auto notAFile = PreferenceStore::Open(folder);
    ASSERT_FALSE(notAFile.IsOk());
    EXPECT_EQ(notAFile.Error(), "cannot open preference database " + folder + ": not a regular file");
    EXPECT_EQ(ReadFileBytes(folder + "/inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder + ".corrupt-1"));
    // These failures reach the caller through the returned error alone; the log stays quiet.
    EXPECT_THAT(ErrorsAndWarnings(), ::testing::IsEmpty());
}

// A FIFO in the database's place would block the open for ever and a device would be read
// without end: neither is a database, and neither is a damaged file to move aside.
TEST_F(PreferenceStoreTest, AFifoOrADeviceInTheDatabasesPlaceIsRefusedAtOnceAndStays)
{
    const std::string fifo = m_dir.File("fifo.db");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = m_dir.File("device.db");
    // A link makes a device appear under the folder without the rights needed to create one. The
    // check has to look at what the link points to, since the link itself is harmless.
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : { fifo, device })
    {
        SCOPED_TRACE(path);
        auto opened = PreferenceStore::Open(path);
        ASSERT_FALSE(opened.IsOk());
        EXPECT_EQ(opened.Error(), "cannot open preference database " + path + ": not a regular file");
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    }
    // status would follow a link, which is fine for the FIFO; the device is checked with
    // is_symlink, which looks at the link itself.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(device));
    EXPECT_THAT(ErrorsAndWarnings(), ::testing::IsEmpty());
}

// A healthy database the app may not open was once taken for a damaged one and moved aside,
// signing the user out. Root may open anything, so as root the open runs in a child that has
// become the unprivileged user first.
TEST_F(PreferenceStoreTest, ADatabaseThatMayNotBeOpenedIsAnErrorAndStaysWhereItIs)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetText("Email", "kid@example.org"));
    }
    ASSERT_EQ(::chmod(m_path.c_str(), 0600), 0);
    // Anyone may now rename files in the folder, so the child would be able to move the database
    // aside. That it stays put is then the store's decision and not the folder's.
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0777), 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(pipeFds[0]);
        constexpr uid_t kNobody = 65534;
        // The group is changed first, because a process that has given up root may no longer
        // change it. An ordinary user skips both calls.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        {
            ::_exit(3);
        }
        // A child that came from root does not own the file, so this call fails there without
        // harm: mode 0600 already shuts it out.
        if (::geteuid() != 0)
        {
            ::chmod(m_path.c_str(), 0); // as an ordinary user, one's own file is shut this way
        }
        auto opened = PreferenceStore::Open(m_path);
        const std::string error = opened.IsOk() ? std::string() : opened.Error();
        // Expectations recorded in the child would be lost to the parent, so the error text
        // travels through the pipe and the outcome through the exit status: 0 for a refused open,
        // 1 for one that succeeded, 3 if privileges could not be dropped.
        [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], error.data(), error.size());
        ::_exit(opened.IsOk() ? 1 : 0);
    }
    ::close(pipeFds[1]);
    std::string error;
    char buffer[512];
    // Reads until the child has exited and its end of the pipe is closed; the message may arrive
    // in several pieces.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    {
        error.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the open must fail";
    EXPECT_EQ(error, "cannot open preference database " + m_path + ": Permission denied");
    // Undoes the child's change of mode, which is on the file itself and outlives the child; the
    // parent could not open the database otherwise when run as an ordinary user.
    ASSERT_EQ(::chmod(m_path.c_str(), 0600), 0);
    EXPECT_FALSE(std::filesystem::exists(m_path + ".corrupt-1")) << "nothing is moved aside";
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetText("Email", ""), "kid@example.org") << "the user is still signed in";
}

} // namespace
