/*
 * Loads files into strings, and checks or trims UTF-8 text already in memory. One reader streams
 * through stdio with no size limit; the other works on a single descriptor and refuses by type and
 * size before it reads a byte. Both hand back raw bytes without looking at the encoding, so a
 * caller that cares about it runs the byte-order-mark and UTF-8 helpers on the result itself.
 */
#include "platform/storage/FileText.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

struct FileCloser
{
    // unique_ptr calls this only for a non-null handle, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

Result<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::error_code error;
    // With an error_code the query does not throw; a missing path also ends here.
    if (!std::filesystem::is_regular_file(file, error))
    {
        return Result<std::string>::Fail("not a regular file");
    }
    std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(file.c_str(), "rb"));
    if (!handle)
    {
        return Result<std::string>::Fail(std::strerror(errno));
    }
    std::string content;
    // The size is only a hint for the reservation: the loop below reads to the end whatever it
    // says.
    const auto expectedBytes = std::filesystem::file_size(file, error);
    if (!error)
    {
        content.reserve(static_cast<size_t>(expectedBytes));
    }
    char buffer[65536];
    while (true)
    {
        const size_t got = std::fread(buffer, 1, sizeof buffer, handle.get());
        content.append(buffer, got);
        // A short count means end of file or an error, and ferror tells them apart afterwards. A
        // file of exactly 65536 bytes takes a second read that returns 0.
        if (got < sizeof buffer)
        {
            break;
        }
    }
    if (std::ferror(handle.get()) != 0)
    {
        return Result<std::string>::Fail("read error");
    }
    return Result<std::string>::Ok(std::move(content));
}

Result<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then judges what
    // was opened, not what the name pointed at a moment before.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        // ReadSettingsFile compares against the text "missing" to stay silent about an absent
        // file, so the two must change together.
        return Result<std::string>::Fail(errno == ENOENT ? std::string("missing") : std::strerror(errno));
    }
    struct stat info = {};
    std::string content;
    // Failures are collected here instead of returned, so every branch reaches the one close
    // below.
    std::string error;
    if (::fstat(fd, &info) != 0)
    {
        error = std::strerror(errno);
    }
    else if (!S_ISREG(info.st_mode))
    {
        error = "not a regular file";
    }
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
    }
    else
    {
        // The buffer is fixed at the size just checked, so bytes added to the file meanwhile are
        // not read and the result stays within maxBytes.
        content.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < content.size())
        {
            const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
            if (n < 0 && errno == EINTR)
            {
                continue;
            }
            if (n <= 0)
            {
                break;
            }
            got += static_cast<size_t>(n);
        }
        // A file that shrank while it was read gives what it held.
        content.resize(got);
    }
    ::close(fd);
    if (!error.empty())
    {
        return Result<std::string>::Fail(error);
    }
    return Result<std::string>::Ok(std::move(content));
}

void StripUtf8ByteOrderMark(std::string& text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
    {
        text.erase(0, 3);
    }
}

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test
        // below.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        // The high bits of the lead byte give the length and the rest start the value; `minimum`
        // is the smallest value that needs that length.
        if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        }
        else
        {
            return false;
        }
        // Must precede the loop, which indexes up to i + length - 1. As i is below the size, the
        // subtraction cannot wrap.
        if (text.size() - i < length)
        {
            return false;
        }
        for (size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
            {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below 0x80, and is refused as overlong; F4 90 80 80 gives 0x110000,
        // past the last code point.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace engine
