/*
 * Reads shipped files as text on one worker thread and hands the results back on the main thread.
 * Request queues a job that checks the path, reads the file and packs text or error into an
 * Outcome. The job posts a completion, which Poll later runs to fill in the request. Jobs hold
 * requests weakly, so a dropped request gets nothing.
 */
#include "platform/media/ShippedFiles.h"

#include "platform/storage/FileText.h"
#include "platform/storage/FolderPath.h"

#include <system_error>

namespace engine {
namespace {

struct Outcome
{
    std::string text;
    std::string error;
    FileRequestError errorKind { FileRequestError::None };
};

Outcome Failure(FileRequestError kind, std::string error)
{
    return Outcome { {}, std::move(error), kind };
}

// Runs on the worker; touches nothing of the facility.
Outcome ReadShipped(const std::filesystem::path& folder, const std::string& path)
{
    std::string relative = path;
    if (!path.empty() && path.front() == '/')
    {
        // An absolute path is accepted only below the folder, as FolderPath() + "/name" forms it.
        const std::filesystem::path inside = std::filesystem::path(path).lexically_relative(folder);
        // With folder "/app/files", "/app/files/a.csv" becomes "a.csv", while "/app/other/a.csv"
        // becomes "../other/a.csv", which the check below refuses.
        relative = inside.empty() ? std::string() : inside.string();
    }
    if (!IsConfinedRelativePath(relative))
    {
        return Failure(FileRequestError::Protocol, "Forbidden: the path leaves the shipped-files folder");
    }
    const std::filesystem::path file = folder / relative;
    std::error_code error;
    // With the error code passed, a failed lookup does not throw; it returns false and is reported
    // as a missing file.
    if (!std::filesystem::exists(file, error))
    {
        return Failure(FileRequestError::Connection, "Cannot connect to destination host");
    }
    // The check on the path's text cannot see symlinks, so the file's real location is tested too,
    // before anything is read.
    if (!ResolvesInside(folder, file))
    {
        return Failure(FileRequestError::Protocol, "Forbidden: the path leaves the shipped-files folder");
    }
    Result<std::string> content = ReadWholeFile(file);
    if (!content)
    {
        return Failure(FileRequestError::DataProcessing, "Cannot read the file");
    }
    std::string text = std::move(content).Value();
    if (!IsValidUtf8(text))
    {
        return Failure(FileRequestError::DataProcessing, "The file is not valid UTF-8 text");
    }
    StripUtf8ByteOrderMark(text);
    return Outcome { std::move(text), {}, FileRequestError::None };
}

} // namespace

// m_folderText is built from m_folder, so m_folder must stay declared first.
ShippedFiles::ShippedFiles(const std::filesystem::path& folder)
    : m_folder(CanonicalFolder(folder)), m_folderText(m_folder.string()), m_workers(1)
{}

ShippedFiles::~ShippedFiles() = default;

std::shared_ptr<FileRequest> ShippedFiles::Request(std::string_view path)
{
    std::shared_ptr<FileRequest> request(new FileRequest(std::string(path)));
    std::weak_ptr<FileRequest> weakRequest = request;
    m_workers.Submit([this, weakRequest, path = std::string(path), folder = m_folder] {
        // Nobody holds the request any more, so the disk read is skipped.
        if (weakRequest.expired())
        {
            return;
        }
        auto outcome = std::make_shared<Outcome>(ReadShipped(folder, path));
        m_workers.PostCompletion([weakRequest, outcome] {
            // The request may have been dropped during the read; locking keeps it alive while its
            // fields are written.
            auto waiting = weakRequest.lock();
            if (!waiting)
            {
                return;
            }
            waiting->m_text = std::move(outcome->text);
            waiting->m_error = std::move(outcome->error);
            waiting->m_errorKind = outcome->errorKind;
            waiting->m_done = true;
        });
    });
    return request;
}

void ShippedFiles::Poll()
{
    m_workers.RunCompletions();
}

} // namespace engine
