#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Severity
{
    Info,
    Warning,
    Error,
};

// "info", "warning" or "error": the word that prefixes a line in the text sinks.
std::string_view SeverityName(Severity severity);

// Receives every line written while it is attached. Write may be called from any thread, under
// the log's lock, so a sink never needs a lock of its own.
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void Write(Severity severity, std::string_view text) = 0;
};

// The process-wide log: one plain line per message.
//
//   engine::Log::Info("--- Start First Scene---");
//   auto capture = std::make_shared<engine::CaptureSink>();
//   auto attached = engine::Log::Attach(capture);   // detached again when `attached` goes
//
// Writes to standard error by default; the runtime adds a file sink in the data folder.
class Log
{
public:
    // Keeps a sink attached while it lives.
    class [[nodiscard]] Attachment
    {
    public:
        Attachment() = default;
        explicit Attachment(std::shared_ptr<LogSink> sink) : m_sink(std::move(sink)) {}
        Attachment(Attachment&& other) noexcept = default;
        Attachment& operator=(Attachment&& other) noexcept;
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;
        ~Attachment();
        // Detaches now; harmless when already detached.
        void Detach();

    private:
        std::shared_ptr<LogSink> m_sink;
    };

    // A longer message is cut to this many bytes, at a character boundary, and ends with
    // " [cut from N bytes]": a reply of megabytes logged on every sign-in must not fill the disk.
    static constexpr std::size_t kMaxLineBytes = 8192;

    static void Info(std::string_view text) { Write(Severity::Info, text); }
    static void Warning(std::string_view text) { Write(Severity::Warning, text); }
    static void Error(std::string_view text) { Write(Severity::Error, text); }
    // A text holding line breaks is still one message, written as one line with the breaks kept.
    static void Write(Severity severity, std::string_view text);

    static Attachment Attach(std::shared_ptr<LogSink> sink);
    // Standard error is on at start; tools that print their own report turn it off.
    static void SetStderrEnabled(bool enabled);
};

// Appends "[severity] text" lines to a file, flushed per line so a crash keeps what came before.
// Once the file has grown past `maxBytes` it becomes "<path>.1" (replacing an older one) and a new
// file starts, so the log never takes more than about twice that.
class FileSink : public LogSink
{
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t { 4 } << 20;

    // Returns null when the file cannot be opened for appending.
    static std::shared_ptr<FileSink> Open(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
    ~FileSink() override;
    void Write(Severity severity, std::string_view text) override;

private:
    FileSink(std::FILE* file, std::string path, std::size_t maxBytes, std::size_t sizeBytes)
        : m_file(file), m_path(std::move(path)), m_maxBytes(maxBytes), m_sizeBytes(sizeBytes)
    {}
    void Rotate();

    std::FILE* m_file { nullptr };
    std::string m_path;
    std::size_t m_maxBytes { 0 };
    std::size_t m_sizeBytes { 0 };
};

struct LogLine
{
    Severity severity { Severity::Info };
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Keeps every line for tests to assert exactly.
class CaptureSink : public LogSink
{
public:
    void Write(Severity severity, std::string_view text) override;
    // A copy: lines may arrive from worker threads while the test reads.
    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;
    bool Contains(Severity severity, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
};

} // namespace engine
