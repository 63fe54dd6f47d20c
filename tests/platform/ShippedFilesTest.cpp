/*
 * Checks reading text files from one folder: which paths are allowed, what counts as text, and
 * when a request changes state. A request is read by workers but stays unfinished until Poll
 * publishes the result, so the fixture's Completed asks, waits for the workers and then polls, in
 * that order. Failures fall into three kinds: nothing there, a path that leads out of the folder,
 * and content that cannot be used.
 */
#include "platform/media/ShippedFiles.h"

#include "platform/testing/ContentFixtures.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::FileRequestError;

class ShippedFilesTest : public ::testing::Test
{
protected:
    // ASSERT leaves this helper but not the test that called it; the failure is still recorded.
    void File(const fs::path& file, std::string_view bytes)
    {
        ASSERT_TRUE(engine::testing::WriteBytes(file, bytes).IsOk());
    }
    // Polling before the workers are done could return a request that is still open.
    std::shared_ptr<engine::FileRequest> Completed(std::string_view path)
    {
        auto request = m_files.Request(path);
        m_files.WaitForWorkersForTesting();
        m_files.Poll();
        return request;
    }

    engine::testing::TempFolder m_root { "shipped" };
    fs::path m_folder { m_root / "StreamingAssets" };
    // Members are initialized in the order they are declared, so the folder exists before m_files
    // is built on it. Moving this line below m_files would change that.
    bool m_made { fs::create_directories(m_folder) };
    engine::ShippedFiles m_files { m_folder };
};

TEST_F(ShippedFilesTest, ReadsTextByRelativeOrFolderJoinedPath)
{
    const std::string table = "Key;English;French\nhello;Hi;Salut\r\n";
    // The byte order mark in front is dropped from the text, while both kinds of line ending are
    // kept as they are.
    File(m_folder / "languageFile.csv", "\xEF\xBB\xBF" + table);
    File(m_folder / "Tables/more.csv", "x");

    for (const std::string& path :
         { std::string("languageFile.csv"), m_files.FolderPath() + "/languageFile.csv" })
    {
        SCOPED_TRACE(path);
        auto request = Completed(path);
        ASSERT_TRUE(request->IsDone());
        EXPECT_TRUE(request->IsOk());
        EXPECT_EQ(request->ErrorKind(), FileRequestError::None);
        EXPECT_EQ(request->Error(), "");
        EXPECT_EQ(request->Text(), table);
        EXPECT_EQ(request->Path(), path);
    }
    EXPECT_EQ(Completed("Tables/more.csv")->Text(), "x");
    // The same path is asked for before and after the file is written, so a failure must not be
    // remembered.
    EXPECT_EQ(Completed("empty.csv")->ErrorKind(), FileRequestError::Connection);
    File(m_folder / "empty.csv", "");
    EXPECT_TRUE(Completed("empty.csv")->IsOk()) << "an empty file is still a file";
}

TEST_F(ShippedFilesTest, CompletesOnlyInPoll)
{
    File(m_folder / "languageFile.csv", "Key;English\n");
    auto found = m_files.Request("languageFile.csv");
    auto missing = m_files.Request("missing.csv");
    m_files.WaitForWorkersForTesting();
    // The workers have finished, yet nothing shows. Until Poll, a false IsOk does not mean
    // failure: ErrorKind is still None.
    EXPECT_FALSE(found->IsDone());
    EXPECT_FALSE(missing->IsDone());
    EXPECT_FALSE(found->IsOk());
    EXPECT_EQ(found->Text(), "");
    EXPECT_EQ(missing->ErrorKind(), FileRequestError::None);
    m_files.Poll();
    EXPECT_TRUE(found->IsOk());
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->ErrorKind(), FileRequestError::Connection);
}

TEST_F(ShippedFilesTest, FailuresCarryTheirKindAndText)
{
    File(m_root / "outside.csv", "secret");
    // 0xC3 opens a two-byte letter, but 0x28 cannot be its second byte.
    File(m_folder / "binary.csv", std::string("ok\xC3\x28 then \xFF", 10));
    // A slash spelled in two bytes instead of one; UTF-8 forbids such longer forms.
    File(m_folder / "overlong.csv", "\xC0\xAF");
    // These bytes would spell U+D800, half of a surrogate pair and not a character of its own.
    File(m_folder / "surrogate.csv", "\xED\xA0\x80");
    // The file ends in the middle of a two-byte letter.
    File(m_folder / "cut.csv", "caf\xC3");
    fs::create_directories(m_folder / "folder.csv");
    // Both links lie inside the folder and lead out of it, so checking the spelling of the path is
    // not enough to refuse them.
    fs::create_symlink(m_root / "outside.csv", m_folder / "link.csv");
    fs::create_directory_symlink(m_root.Path(), m_folder / "up");

    const std::string forbidden = "Forbidden: the path leaves the shipped-files folder";
    struct Case
    {
        std::string path;
        FileRequestError kind;
        std::string error;
    };
    // In "Tables/../../outside.csv" the first ".." returns to the folder and the second leaves it.
    // The "-other" path begins with the same letters as the folder but is a different one, so
    // comparing plain text prefixes would wrongly let it in. The folder itself and the empty path
    // are refused too.
    const std::vector<Case> cases {
        { "missing.csv", FileRequestError::Connection, "Cannot connect to destination host" },
        { m_files.FolderPath() + "/missing.csv", FileRequestError::Connection,
          "Cannot connect to destination host" },
        { "../outside.csv", FileRequestError::Protocol, forbidden },
        { "Tables/../../outside.csv", FileRequestError::Protocol, forbidden },
        { (m_root / "outside.csv").string(), FileRequestError::Protocol, forbidden },
        { m_files.FolderPath() + "/../outside.csv", FileRequestError::Protocol, forbidden },
        { m_files.FolderPath() + "-other/languageFile.csv", FileRequestError::Protocol, forbidden },
        { m_files.FolderPath(), FileRequestError::Protocol, forbidden },
        { "", FileRequestError::Protocol, forbidden },
        { "link.csv", FileRequestError::Protocol, forbidden },
        { "up/outside.csv", FileRequestError::Protocol, forbidden },
        { "folder.csv", FileRequestError::DataProcessing, "Cannot read the file" },
        { "binary.csv", FileRequestError::DataProcessing, "The file is not valid UTF-8 text" },
        { "overlong.csv", FileRequestError::DataProcessing, "The file is not valid UTF-8 text" },
        { "surrogate.csv", FileRequestError::DataProcessing, "The file is not valid UTF-8 text" },
        { "cut.csv", FileRequestError::DataProcessing, "The file is not valid UTF-8 text" },
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.path);
        auto request = Completed(testCase.path);
        ASSERT_TRUE(request->IsDone());
        EXPECT_FALSE(request->IsOk());
        EXPECT_EQ(request->ErrorKind(), testCase.kind);
        EXPECT_EQ(request->Error(), testCase.error);
        EXPECT_EQ(request->Text(), "");
    }
}

TEST_F(ShippedFilesTest, AcceptsEveryWellFormedUtf8Length)
{
    // Letters of one, two, three and four bytes; the last is U+10FFFF, the highest code point
    // there is.
    const std::string text = "a \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x96 \xF4\x8F\xBF\xBF";
    File(m_folder / "letters.csv", text);
    auto request = Completed("letters.csv");
    ASSERT_TRUE(request->IsOk()) << request->Error();
    EXPECT_EQ(request->Text(), text);
}

TEST_F(ShippedFilesTest, ManyRequestsEachGetTheirOwnFile)
{
    for (int i = 0; i < 8; ++i)
    {
        File(m_folder / (std::to_string(i) + ".csv"), std::to_string(i));
    }
    std::vector<std::shared_ptr<engine::FileRequest>> requests;
    for (int i = 0; i < 8; ++i)
    {
        requests.push_back(m_files.Request(std::to_string(i) + ".csv"));
    }
    m_files.WaitForWorkersForTesting();
    // A single Poll has to complete all eight requests, whatever order the workers finished in.
    m_files.Poll();
    for (int i = 0; i < 8; ++i)
    {
        // Each file holds its own number, so results that were swapped between requests would
        // show.
        ASSERT_TRUE(requests[static_cast<size_t>(i)]->IsOk());
        EXPECT_EQ(requests[static_cast<size_t>(i)]->Text(), std::to_string(i));
    }
}

} // namespace
