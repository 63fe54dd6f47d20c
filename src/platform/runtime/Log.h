#pragma once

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
class FileSink : public LogSink
{
public:
    // Returns null when the file cannot be opened for appending.
    static std::shared_ptr<FileSink> Open(const std::string& path);
    ~FileSink() override;
    void Write(Severity severity, std::string_view text) override;

private:
    explicit FileSink(std::FILE* file) : m_file(file) {}
    std::FILE* m_file { nullptr };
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
