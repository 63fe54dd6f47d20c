/*
 * Sends a log line to stderr and to the attached sinks, after cutting it to a bounded length and
 * masking e-mail addresses. One process-wide state holds the sink list and the stderr switch. Its
 * mutex is held for the whole write, so lines from different threads reach a sink one at a time,
 * and a sink must not log from its own Write. An Attachment keeps its sink listed until it is
 * detached or destroyed. FileSink appends to a file and rotates it by size, while CaptureSink
 * keeps lines in memory for lookup.
 */
#include "platform/runtime/Log.h"

#include "platform/runtime/PrivateFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

struct LogState
{
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool stderrEnabled { true };
};

// Built on first use, so logging works even from another file's static initialiser; the language
// makes that first construction thread-safe.
LogState& State()
{
    static LogState state;
    return state;
}

} // namespace

std::string_view SeverityName(Severity severity)
{
    switch (severity)
    {
    case Severity::Info:
        return "info";
    case Severity::Warning:
        return "warning";
    case Severity::Error:
        return "error";
    }
    // Reached only by a value outside the enum.
    return "info";
}

namespace {

// The message as it is, or its first kMaxLineBytes bytes without a split character and a note.
std::string_view Bounded(std::string_view text, std::string& cut)
{
    if (text.size() <= Log::kMaxLineBytes)
    {
        return text;
    }
    // text[end] is the first byte to drop. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut lies inside a character, so end moves back to the lead byte: a three-byte character
    // starting one byte before the limit is dropped whole.
    std::size_t end = Log::kMaxLineBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    {
        --end;
    }
    cut.assign(text.substr(0, end));
    cut += " [cut from " + std::to_string(text.size()) + " bytes]";
    return cut;
}

// Bytes from 0x80 up count as letters, so names and domains in UTF-8 are matched whole. The domain
// side is stricter and refuses '_', '+' and '%'.
bool IsAddressByte(char c, bool domain)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte) != 0 || c == '.' || c == '-')
    {
        return true;
    }
    return !domain && (c == '_' || c == '+' || c == '%');
}

// The line with every e-mail address in it replaced by "<address>": the log is read by whoever
// helps with a fault, and an address is the one thing of a parent's that a line may pick up from
// anywhere (a preference key, a reply, an error text).
std::string_view WithoutAddresses(std::string_view text, std::string& masked)
{
    if (text.find('@') == std::string_view::npos)
    {
        return text;
    }
    masked.clear();
    size_t copied = 0;
    for (size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1))
    {
        size_t begin = at;
        // Stopping at copied keeps the scan out of text already replaced, and keeps begin - copied
        // below from wrapping.
        while (begin > copied && IsAddressByte(text[begin - 1], false))
        {
            --begin;
        }
        // An address starts with a letter or digit: "--kid@..." keeps its dashes.
        while (begin < at && static_cast<unsigned char>(text[begin]) < 0x80 &&
               std::isalnum(static_cast<unsigned char>(text[begin])) == 0)
        {
            ++begin;
        }
        size_t end = at + 1;
        while (end < text.size() && IsAddressByte(text[end], true))
        {
            ++end;
        }
        while (end > at + 1 && text[end - 1] == '.')
        {
            --end; // the full stop after an address ends the sentence
        }
        const std::string_view domain = text.substr(at + 1, end - at - 1);
        const size_t dot = domain.rfind('.');
        // Needs a name before the '@' and a dot inside the domain: "a.b" passes, "host" and ".b"
        // don't. A rejected '@' stays in the text and is copied with the next stretch.
        if (begin == at || dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size())
        {
            continue;
        }
        masked.append(text.substr(copied, begin - copied));
        masked += "<address>";
        copied = end;
        // The loop adds one to at, so the search resumes exactly at end.
        at = end - 1;
    }
    // A match always moves copied past its '@', so 0 means nothing was replaced and the input can
    // be returned without a copy.
    if (copied == 0)
    {
        return text;
    }
    masked.append(text.substr(copied));
    return masked;
}

} // namespace

void Log::Write(Severity severity, std::string_view fullText)
{
    // Both buffers must outlive text, which may be a view into either of them.
    std::string cut;
    std::string masked;
    const std::string_view text = WithoutAddresses(Bounded(fullText, cut), masked);
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled)
    {
        std::string_view name = SeverityName(severity);
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(text.size()), text.data());
    }
    for (const auto& sink : state.sinks)
    {
        sink->Write(severity, text);
    }
}

Log::Attachment Log::Attach(std::shared_ptr<LogSink> sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
    return Attachment(std::move(sink));
}

void Log::SetStderrEnabled(bool enabled)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

Log::Attachment& Log::Attachment::operator=(Attachment&& other) noexcept
{
    if (this != &other)
    {
        // The old sink leaves the list first; overwriting m_sink alone would leave it attached
        // with nothing to remove it.
        Detach();
        m_sink = std::move(other.m_sink);
    }
    return *this;
}

Log::Attachment::~Attachment()
{
    Detach();
}

void Log::Attachment::Detach()
{
    if (!m_sink)
    {
        return;
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Removes every entry for this sink, so if it was attached twice the first detach ends both.
    std::erase(state.sinks, m_sink);
    m_sink.reset();
}

namespace {

// The log is the user's alone: made 0600, and an older one found wider is narrowed.
std::FILE* OpenPrivate(const std::string& path, bool truncate)
{
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (truncate ? O_TRUNC : O_APPEND),
               kPrivateFileMode);
    if (fd < 0)
    {
        return nullptr;
    }
    (void)::fchmod(fd, kPrivateFileMode);
    // On success the stream owns fd and fclose closes it. Here "w" does not truncate; O_TRUNC has
    // already done that.
    std::FILE* file = ::fdopen(fd, truncate ? "w" : "a");
    if (file == nullptr)
    {
        ::close(fd);
    }
    return file;
}

} // namespace

std::shared_ptr<FileSink> FileSink::Open(const std::string& path, std::size_t maxBytes)
{
    std::FILE* file = OpenPrivate(path, false);
    if (file == nullptr)
    {
        return nullptr;
    }
    std::error_code error;
    // The file is opened for appending, so what it already holds counts toward the limit. On
    // failure file_size returns the largest value, which would force a rotation at the first
    // write, so 0 is used instead.
    const auto size = std::filesystem::file_size(path, error);
    return std::shared_ptr<FileSink>(
        new FileSink(file, path, maxBytes, error ? 0 : static_cast<size_t>(size)));
}

FileSink::~FileSink()
{
    if (m_file != nullptr)
    {
        std::fclose(m_file);
    }
}

void FileSink::Write(Severity severity, std::string_view text)
{
    // Checked before writing, so the file may pass the limit by part of one line: with a limit of
    // 100 and 95 written, a 20-byte line makes 115 and the next write rotates.
    if (m_sizeBytes >= m_maxBytes)
    {
        Rotate();
    }
    if (m_file == nullptr)
    {
        return;
    }
    std::string_view name = SeverityName(severity);
    const int written = std::fprintf(m_file, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                                     static_cast<int>(text.size()), text.data());
    std::fflush(m_file);
    m_sizeBytes += written > 0 ? static_cast<size_t>(written) : 0;
}

void FileSink::Rotate()
{
    std::fclose(m_file);
    std::error_code error;
    // Replaces an earlier ".1", so a single old file is kept.
    std::filesystem::rename(m_path, m_path + ".1", error);
    // Reopened even when the rename failed: truncating then is better than growing without end.
    m_file = OpenPrivate(m_path, bool(error));
    m_sizeBytes = 0;
}

void CaptureSink::Write(Severity severity, std::string_view text)
{
    // Has its own lock because the readers below don't hold the log's mutex.
    std::lock_guard lock(m_mutex);
    m_lines.push_back(LogLine { severity, std::string(text) });
}

std::vector<LogLine> CaptureSink::Lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::vector<std::string> CaptureSink::Texts() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    texts.reserve(m_lines.size());
    for (const auto& line : m_lines)
    {
        texts.push_back(line.text);
    }
    return texts;
}

// Leaves the locking to Count: a std::mutex must not be locked twice by one thread.
bool CaptureSink::Contains(std::string_view text) const
{
    return Count(text) > 0;
}

bool CaptureSink::Contains(Severity severity, std::string_view text) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const LogLine& line) { return line.severity == severity && line.text == text; });
}

// Compares whole lines, not parts of them, in the form the sink received: a line from Log is
// already cut and masked.
size_t CaptureSink::Count(std::string_view text) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                             [&](const LogLine& line) { return line.text == text; }));
}

void CaptureSink::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace engine
