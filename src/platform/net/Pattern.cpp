#include "platform/net/Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace engine {

namespace {

std::string ErrorText(int code)
{
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
    {
        return "error " + std::to_string(code);
    }
    return std::string(reinterpret_cast<const char*>(buffer));
}

struct CompileContext
{
    pcre2_compile_context* context { pcre2_compile_context_create(nullptr) };
    ~CompileContext() { pcre2_compile_context_free(context); }
};

struct MatchData
{
    pcre2_match_data* data { nullptr };
    ~MatchData() { pcre2_match_data_free(data); }
};

} // namespace

struct Pattern::Code
{
    pcre2_code* code { nullptr };
    ~Code() { pcre2_code_free(code); }
};

Result<Pattern> Pattern::Compile(std::string_view expression)
{
    CompileContext context;
    if (context.context == nullptr)
    {
        return Result<Pattern>::Fail("pattern: out of memory");
    }
    // The library's build chooses the default line ending; '$' must not also accept a final "\r\n".
    pcre2_set_newline(context.context, PCRE2_NEWLINE_LF);
    // \C could match half of a character and leave the match inside one.
    const uint32_t options = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(),
                                     options, &error, &offset, context.context);
    if (code == nullptr)
    {
        return Result<Pattern>::Fail("pattern: " + ErrorText(error) + " at offset " + std::to_string(offset));
    }
    auto owned = std::make_unique<Code>();
    owned->code = code;
    return Result<Pattern>::Ok(Pattern(std::string(expression), std::move(owned)));
}

Pattern::Pattern(std::string expression, std::unique_ptr<Code> code)
    : m_expression(std::move(expression)), m_code(std::move(code))
{}

Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;
Pattern::~Pattern() = default;

Result<bool> Pattern::Find(std::string_view subject) const
{
    MatchData match;
    match.data = pcre2_match_data_create_from_pattern(m_code->code, nullptr);
    if (match.data == nullptr)
    {
        return Result<bool>::Fail("pattern: out of memory");
    }
    // The UTF check is on (no PCRE2_NO_UTF_CHECK): bad bytes end the call with an error, not a match.
    // Older libraries refuse a null subject even when it is empty.
    const char* bytes = subject.empty() ? "" : subject.data();
    const int result = pcre2_match(m_code->code, reinterpret_cast<PCRE2_SPTR>(bytes), subject.size(), 0, 0,
                                   match.data, nullptr);
    if (result >= 0)
    {
        return Result<bool>::Ok(true);
    }
    if (result == PCRE2_ERROR_NOMATCH)
    {
        return Result<bool>::Ok(false);
    }
    if (result <= PCRE2_ERROR_UTF8_ERR1 && result >= PCRE2_ERROR_UTF8_ERR21)
    {
        return Result<bool>::Fail("pattern: subject is not UTF-8 at byte " +
                                  std::to_string(pcre2_get_startchar(match.data)) + ": " + ErrorText(result));
    }
    return Result<bool>::Fail("pattern: " + ErrorText(result));
}

} // namespace engine
