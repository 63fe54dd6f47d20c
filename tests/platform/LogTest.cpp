/*
 * Drives the logger through its public calls and compares what reaches two kinds of sink: one that
 * keeps lines in memory and one that writes a file. A sink receives lines while the object
 * returned by Attach lives, so the tests use scopes to decide what is recorded. Filtering of
 * addresses and cutting of long lines are checked on logger output, while rotation is checked by
 * writing to a file sink directly. Files are read back after their sink has been released.
 */
#include "platform/runtime/Log.h"

#include "platform/storage/FileText.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(LogTest, CaptureKeepsSeverityAndExactTextUntilDetached)
{
    auto capture = std::make_shared<engine::CaptureSink>();
    {
        // The result must stay in a named variable: its end of scope is what detaches the sink, so
        // the warning below must not arrive.
        auto attached = engine::Log::Attach(capture);
        engine::Log::Info("--- Start First Scene---");
        engine::Log::Error("Initializing XR Failed.");
    }
    engine::Log::Warning("after detach");
    const std::vector<engine::LogLine> expected {
        { engine::Severity::Info, "--- Start First Scene---" },
        { engine::Severity::Error, "Initializing XR Failed." },
    };
    EXPECT_EQ(capture->Lines(), expected);
}

// Whatever line picks up a parent's address (a preference key named by it, an error text), the
// log and its file keep "<address>" instead; an "@" that is no address stays.
TEST(LogTest, AnEmailAddressInAnyLineIsKeptOutOfTheLog)
{
    engine::testing::TempFolder folder("log-addresses");
    auto file = engine::FileSink::Open((folder / "storyglass.log").string());
    auto capture = std::make_shared<engine::CaptureSink>();
    // These cases pin where an address begins and ends. Leading dashes, a sentence's full stop and
    // "_name" stay outside it, while accented letters belong to it. "x@y" and "me@host." have no
    // dot with text after it in the domain, so they pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        { "--kid@example.org", "--<address>" },
        { "Cannot read preference zoë.núñez+1@école.example.fr_name: busy",
          "Cannot read preference <address>_name: busy" },
        { "two: a@b.co and c.d@e.example.org.", "two: <address> and <address>." },
        { "scene @ 3, x@y, @home, me@host.", "scene @ 3, x@y, @home, me@host." },
        { "@kid@example.org@", "@<address>@" },
    };
    {
        auto toFile = engine::Log::Attach(file);
        auto toCapture = engine::Log::Attach(capture);
        for (const auto& [line, kept] : cases)
        {
            engine::Log::Info(line);
        }
    }
    std::vector<engine::LogLine> expected;
    std::string fileText;
    for (const auto& [line, kept] : cases)
    {
        expected.push_back({ engine::Severity::Info, kept });
        fileText += "[info] " + kept + "\n";
    }
    EXPECT_EQ(capture->Lines(), expected);
    // Both attachments ended with the scope above, so this lets go of the sink before its file is
    // read.
    file.reset();
    auto written = engine::ReadWholeFile(folder / "storyglass.log");
    ASSERT_TRUE(written);
    EXPECT_EQ(written.Value(), fileText);
}

// A profile name of megabytes from the server once went into the log whole, on every sign-in.
TEST(LogTest, LongMessagesAreCutAtACharacterBoundaryAndSaySo)
{
    const size_t max = engine::Log::kMaxLineBytes;
    const std::string fits(max, 'a');
    // "é" is two bytes; placed across the limit it is left out whole.
    const std::string straddling = std::string(max - 1, 'a') + "\xC3\xA9" + "tail";
    struct Case
    {
        std::string text;
        std::string logged;
    };
    // A text of exactly the limit is logged whole, and one byte more is cut. The note comes on top
    // of the kept bytes and gives the full length: (max - 1) + 2 + 4 = max + 5 for the straddling
    // text.
    const std::vector<Case> cases {
        { "short", "short" },
        { fits, fits },
        { fits + "b", fits + " [cut from " + std::to_string(max + 1) + " bytes]" },
        { straddling, std::string(max - 1, 'a') + " [cut from " + std::to_string(max + 5) + " bytes]" },
        { std::string(50 << 20, 'x'), std::string(max, 'x') + " [cut from 52428800 bytes]" },
    };
    auto capture = std::make_shared<engine::CaptureSink>();
    auto attached = engine::Log::Attach(capture);
    engine::Log::SetStderrEnabled(false);
    for (const Case& c : cases)
    {
        engine::Log::Info(c.text);
    }
    // Restored before the first ASSERT, which would leave the test early and keep stderr off for
    // later tests.
    engine::Log::SetStderrEnabled(true);
    const auto lines = capture->Texts();
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(lines[i], cases[i].logged) << "case " << i;
    }
}

TEST(LogTest, TheLogFileRotatesOnceItPassesItsSize)
{
    engine::testing::TempFolder folder("log");
    const std::string path = (folder / "storyglass.log").string();
    {
        auto sink = engine::FileSink::Open(path, 100);
        ASSERT_NE(sink, nullptr);
        for (int i = 0; i < 12; ++i)
        {
            // 20 bytes a line with its "[info] " and line break.
            sink->Write(engine::Severity::Info, "line " + std::to_string(100 + i) + "    ");
        }
    }
    const auto current = engine::ReadWholeFile(path);
    const auto older = engine::ReadWholeFile(path + ".1");
    ASSERT_TRUE(current.IsOk());
    ASSERT_TRUE(older.IsOk());
    EXPECT_EQ(older.Value(), "[info] line 105    \n[info] line 106    \n[info] line 107    \n"
                             "[info] line 108    \n[info] line 109    \n");
    EXPECT_EQ(current.Value(), "[info] line 110    \n[info] line 111    \n");
    // A sink opened on a file already past the size rotates before its first line.
    auto reopened = engine::FileSink::Open(path + ".1", 100);
    ASSERT_NE(reopened, nullptr);
    // The reopened file holds five lines of 20 bytes, exactly the limit, so this line begins a new
    // file instead of being appended.
    reopened->Write(engine::Severity::Warning, "fresh");
    reopened.reset();
    EXPECT_EQ(engine::ReadWholeFile(path + ".1").Value(), "[warning] fresh\n");
}

} // namespace
