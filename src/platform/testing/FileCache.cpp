/*
 * Walks a folder tree and pushes each regular file out of the page cache, one at a time. Every
 * file is flushed, dropped and then measured through a memory mapping, because the drop request is
 * only advice to the kernel. The first file that fails ends the walk, and files handled before it
 * stay evicted.
 */
#include "platform/testing/FileCache.h"

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine::testing {
namespace {

// The pages of the open file that are in the cache now.
size_t ResidentPages(int fd, size_t sizeBytes)
{
    // mmap rejects a length of zero, and an empty file has no pages to count.
    if (sizeBytes == 0)
    {
        return 0;
    }
    void* mapped = ::mmap(nullptr, sizeBytes, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
    {
        return 0;
    }
    const size_t pageBytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // One byte per page, rounded up: 5000 bytes with 4096-byte pages need (5000 + 4095) / 4096 =
    // 2.
    std::vector<unsigned char> pages((sizeBytes + pageBytes - 1) / pageBytes);
    size_t resident = 0;
    if (::mincore(mapped, sizeBytes, pages.data()) == 0)
    {
        for (unsigned char page : pages)
        {
            // Only the lowest bit of a mincore byte tells residency; the other bits are reserved.
            resident += page & 1;
        }
    }
    ::munmap(mapped, sizeBytes);
    return resident;
}

Status EvictFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return Status::Fail("cannot open " + file.string());
    }
    struct stat info = {};
    Status evicted = Status::Ok();
    if (::fstat(fd, &info) != 0 || ::fdatasync(fd) != 0 ||
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
    {
        evicted = Status::Fail("cannot drop " + file.string() + " from the file cache");
    }
    else if (size_t resident = ResidentPages(fd, static_cast<size_t>(info.st_size)); resident > 0)
    {
        evicted = Status::Fail(file.string() + " keeps " + std::to_string(resident) +
                               " pages in the file cache after eviction");
    }
    ::close(fd);
    return evicted;
}

} // namespace

Result<size_t> EvictFromFileCache(const std::filesystem::path& folder)
{
    std::error_code error;
    size_t count = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        if (!it->is_regular_file())
        {
            continue;
        }
        if (Status evicted = EvictFile(it->path()); !evicted)
        {
            return evicted.Propagate();
        }
        ++count;
    }
    // A failed step also ends the loop, so only this check tells it from a finished walk.
    if (error)
    {
        return Result<size_t>::Fail("cannot walk " + folder.string() + ": " + error.message());
    }
    return Result<size_t>::Ok(count);
}

} // namespace engine::testing
