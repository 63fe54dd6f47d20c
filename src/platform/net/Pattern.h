#pragma once

#include "platform/runtime/Result.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Through PCRE2 (pcre2.h, 8-bit code units).
//
// A regular expression in Perl syntax over UTF-8 text, compiled once and matched any number of
// times. Unicode classes (\p{L}, \p{Nd}, ...) are understood; the subject is checked to be valid
// UTF-8 before it is matched. '$' keeps its default meaning, "at the end or before a final
// line feed"; only a line feed ends a line.
//
//   static const engine::Pattern word = engine::Pattern::Compile(R"(^[\p{L}\p{Mn}]+$)").Value();
//   engine::Result<bool> found = word.Find("Ångström");     // Ok(true)
//   bool isWord = word.Find(bytes).ValueOr(false);          // not UTF-8: not a word
//
// A compiled pattern never changes: it may be matched from several threads at once.
class Pattern
{
public:
    // Fails with the library's message and the offset of the fault in the expression.
    static Result<Pattern> Compile(std::string_view expression);
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;
    ~Pattern();

    // Whether the expression matches somewhere in `subject` (anchor it with ^ and $ to ask about
    // the whole text). Fails without matching when the subject is not valid UTF-8, naming the
    // byte where it goes wrong, or when matching runs past the library's limits.
    Result<bool> Find(std::string_view subject) const;
    const std::string& Expression() const { return m_expression; }

private:
    struct Code;
    Pattern(std::string expression, std::unique_ptr<Code> code);

    std::string m_expression;
    std::unique_ptr<Code> m_code;
};

} // namespace engine
