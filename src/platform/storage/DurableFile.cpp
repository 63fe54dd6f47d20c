#include "platform/storage/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine::durable {
namespace {

// Enough for any sane number of damaged files; past it something keeps breaking the file and
// filling the folder would only hide that.
constexpr int kMaxMovedAside = 10000;

// lstat does not follow links, so a dangling symbolic link counts as existing. So does a name that
// cannot be examined, which keeps MoveAside from choosing it.
bool Exists(const std::string& path)
{
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// A rename that refuses to replace what is already at `to`.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    {
        return true;
    }
    // Only a missing flag or system call leads to the fallback; other errors, EEXIST among them,
    // stay in errno for MoveAside to judge.
    if (errno != EINVAL && errno != ENOSYS)
    {
        return false;
    }
    // The file system lacks the flag; a hard link is just as strict about an existing target.
    if (::link(from.c_str(), to.c_str()) != 0)
    {
        return false;
    }
    return ::unlink(from.c_str()) == 0;
}

Status WriteAll(int fd, std::span<const unsigned char> bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return Status::Fail(LastErrorText());
        }
        // write may take fewer bytes than asked, so the next round continues after those already
        // written.
        written += static_cast<size_t>(n);
    }
    return Status::Ok();
}

} // namespace

std::string LastErrorText()
{
    return std::strerror(errno);
}

Status SyncParentDirectory(const std::string& path)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::string directory = parent.empty() ? std::string(".") : parent.string();
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        return Status::Fail("cannot open directory " + directory + ": " + LastErrorText());
    }
    int result = ::fsync(fd);
    std::string error = result == 0 ? std::string() : LastErrorText();
    ::close(fd);
    if (result != 0)
    {
        return Status::Fail("cannot flush directory " + directory + ": " + error);
    }
    return Status::Ok();
}

Status WriteFile(const std::string& path, std::span<const unsigned char> bytes, mode_t mode,
                 ExistingFile existing)
{
    // Kept in the target's folder because rename and link work only within one file system.
    std::string temp = path + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
    {
        return Status::Fail("cannot create a temporary file beside " + path + ": " + LastErrorText());
    }
    temp = name.data();
    // `reason` already holds the system error: close and unlink may change errno.
    auto fail = [&](const std::string& reason) {
        if (fd >= 0)
        {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        return Status::Fail("cannot write " + path + ": " + reason);
    };
    // Sets the exact mode, which the process umask cannot narrow here.
    if (::fchmod(fd, mode) != 0)
    {
        return fail("set mode: " + LastErrorText());
    }
    if (Status status = WriteAll(fd, bytes); !status)
    {
        return fail("write: " + status.Error());
    }
    // Must precede the rename or link: otherwise a crash could leave the final name on a file
    // whose data never reached the disk.
    if (::fsync(fd) != 0)
    {
        return fail("flush: " + LastErrorText());
    }
    int closed = ::close(fd);
    // Stops `fail` from closing the descriptor again, when its number may already belong to
    // another file.
    fd = -1;
    if (closed != 0)
    {
        return fail("close: " + LastErrorText());
    }
    if (existing == ExistingFile::Replace)
    {
        if (::rename(temp.c_str(), path.c_str()) != 0)
        {
            return fail("rename: " + LastErrorText());
        }
    }
    else
    {
        // link refuses an existing target where rename would replace it, which is what Keep relies
        // on.
        if (::link(temp.c_str(), path.c_str()) != 0)
        {
            return fail(errno == EEXIST ? std::string("it already exists") : "link: " + LastErrorText());
        }
        ::unlink(temp.c_str());
    }
    // The new name is already in place here, so a failed flush does not mean that `path` is
    // unchanged.
    return SyncParentDirectory(path);
}

Result<std::string> MoveAside(const std::string& path, std::span<const std::string_view> companionSuffixes)
{
    for (int n = 1; n <= kMaxMovedAside; ++n)
    {
        std::string target = path + ".corrupt-" + std::to_string(n);
        bool taken = Exists(target);
        for (std::string_view suffix : companionSuffixes)
        {
            taken = taken || Exists(target + std::string(suffix));
        }
        if (taken)
        {
            continue;
        }
        if (!RenameNoReplace(path, target))
        {
            if (errno == EEXIST)
            {
                continue; // taken between the look and the rename
            }
            return Result<std::string>::Fail("cannot move " + path + " aside: " + LastErrorText());
        }
        for (std::string_view suffix : companionSuffixes)
        {
            std::string companion = path + std::string(suffix);
            if (Exists(companion) && !RenameNoReplace(companion, target + std::string(suffix)))
            {
                return Result<std::string>::Fail("moved " + path + " to " + target + " but cannot move " +
                                                 companion + " beside it: " + LastErrorText());
            }
        }
        if (Status status = SyncParentDirectory(path); !status)
        {
            return status.Propagate();
        }
        return Result<std::string>::Ok(target);
    }
    return Result<std::string>::Fail("cannot move " + path + " aside: " + std::to_string(kMaxMovedAside) +
                                     " earlier copies are in the way");
}

} // namespace engine::durable
