#pragma once

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/WorkerPool.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Why a file request failed. The kinds follow those of a web request, because on a phone the
// shipped files sit inside the app package and are fetched like a download:
//   Connection      the file does not exist         "Cannot connect to destination host"
//   Protocol        the path leaves the folder      "Forbidden: the path leaves the shipped-files folder"
//                   (absolute elsewhere, a ".." segment, a symlink out)
//   DataProcessing  the file cannot be read         "Cannot read the file"
//                   (a folder, a read error) or is not UTF-8 text
//                                                   "The file is not valid UTF-8 text"
enum class FileRequestError
{
    None,
    Protocol,
    Connection,
    DataProcessing,
};

// One asynchronous read of a shipped file as text.
class FileRequest final : public AsyncOperation
{
public:
    // Turns true only inside ShippedFiles::Poll, never on a worker.
    bool IsDone() const override { return m_done; }
    // Done without an error.
    bool IsOk() const { return m_done && m_errorKind == FileRequestError::None; }
    // The file's text (a leading byte-order mark removed); empty unless IsOk.
    const std::string& Text() const { return m_text; }
    // None until done, and after a success.
    FileRequestError ErrorKind() const { return m_errorKind; }
    // The error text of the table above; empty unless done with an error.
    const std::string& Error() const { return m_error; }
    // The path as it was asked for.
    const std::string& Path() const { return m_path; }

private:
    friend class ShippedFiles;
    explicit FileRequest(std::string path) : m_path(std::move(path)) {}

    std::string m_path;
    std::string m_text;
    std::string m_error;
    FileRequestError m_errorKind { FileRequestError::None };
    bool m_done { false };
};

// The folder of files shipped with the app, read by asynchronous requests on a worker.
//
//   engine::ShippedFiles files(shippedFolder);
//   runtime.AddPoller(files);
//   auto request = files.Request(files.FolderPath() + "/languageFile.csv");
//   co_await engine::WaitFor(request);      // request->IsOk() ? request->Text() : request->Error()
//
// Dropping the last reference to a pending request discards its result. All calls are for the
// main thread.
class ShippedFiles final : public Poller
{
public:
    explicit ShippedFiles(const std::filesystem::path& folder);
    // Waits for a read in progress; requests still pending then never complete.
    ~ShippedFiles() override;
    ShippedFiles(const ShippedFiles&) = delete;
    ShippedFiles& operator=(const ShippedFiles&) = delete;

    // The folder as an absolute path with symlinks resolved, to join file names to.
    const std::string& FolderPath() const { return m_folderText; }
    // Starts reading `path`: relative to the folder, or absolute inside it. Never null; completes
    // in a later Poll.
    std::shared_ptr<FileRequest> Request(std::string_view path);

    // Completes the requests whose read has finished, in the order they finished.
    void Poll() override;
    // Blocks until the worker has nothing queued or running, so the next Poll completes every
    // request started so far. For tests and tools that must not sleep; never from a frame.
    void WaitForWorkersForTesting() { m_workers.WaitUntilIdleForTesting(); }

private:
    std::filesystem::path m_folder;
    std::string m_folderText;
    // Last, so that the worker is joined before anything it completes into goes.
    WorkerPool m_workers;
};

} // namespace engine
