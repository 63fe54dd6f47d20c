#include "platform/runtime/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState
{
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool stderrEnabled { true };
};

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
    return "info";
}

void Log::Write(Severity severity, std::string_view text)
{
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
    std::erase(state.sinks, m_sink);
    m_sink.reset();
}

std::shared_ptr<FileSink> FileSink::Open(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
    {
        return nullptr;
    }
    return std::shared_ptr<FileSink>(new FileSink(file));
}

FileSink::~FileSink()
{
    std::fclose(m_file);
}

void FileSink::Write(Severity severity, std::string_view text)
{
    std::string_view name = SeverityName(severity);
    std::fprintf(m_file, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(m_file);
}

void CaptureSink::Write(Severity severity, std::string_view text)
{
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
