#include "platform/runtime/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace engine {
namespace {

constexpr mode_t kFolderMode = 0700;

// The mode an entry of this kind and mode is narrowed to: only bits are taken away, so a file the
// user made read-only stays so; a FIFO or socket left there is not ours to change.
mode_t Narrowed(const struct stat& info)
{
    const mode_t now = info.st_mode & 07777;
    if (S_ISDIR(info.st_mode))
    {
        return (now & kFolderMode) | S_IRWXU;
    }
    return S_ISREG(info.st_mode) ? now & mode_t(kPrivateFileMode) : now;
}

// Narrows one entry; `follow` for the folder itself, which may be a link the user made to it.
bool Narrow(const std::filesystem::path& entry, bool follow)
{
    struct stat info
    {};
    if ((follow ? ::stat(entry.c_str(), &info) : ::lstat(entry.c_str(), &info)) != 0 || S_ISLNK(info.st_mode))
    {
        return false;
    }
    const mode_t wanted = Narrowed(info);
    return wanted != (info.st_mode & 07777) && ::chmod(entry.c_str(), wanted) == 0;
}

} // namespace

Result<int> MakePrivateFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (!folder.parent_path().empty())
    {
        std::filesystem::create_directories(folder.parent_path(), error);
    }
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)
    {
        return Result<int>::Fail("cannot make the folder " + folder.string() + ": " + std::strerror(errno));
    }
    struct stat info
    {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        return Result<int>::Fail(folder.string() + " is not a folder");
    }
    int narrowed = Narrow(folder, true) ? 1 : 0;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        narrowed += Narrow(it->path(), false) ? 1 : 0;
    }
    return Result<int>::Ok(narrowed);
}

} // namespace engine
